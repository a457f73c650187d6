#pragma once

#include <QString>

namespace vestra {

// The QSO being worked: what the log fields hold and the macros send.
struct CurrentQso {
    QString OtherCall;
    QString OtherName;
    QString OtherQth;
    QString RstReceived;
    QString RstSent;
};

}  // namespace vestra
