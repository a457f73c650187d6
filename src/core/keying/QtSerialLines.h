#pragma once

#include "core/keying/SerialLines.h"

#include <QSerialPort>

namespace vestra {

// Serial control lines through Qt SerialPort.
class QtSerialLines : public SerialLines {
public:
    bool Open(const QString& device) override;
    bool SetLines(bool dtr, bool rts) override;
    void Close() override;

private:
    QSerialPort port;
};

}  // namespace vestra
