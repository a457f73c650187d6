#pragma once

#include <QDateTime>

namespace vestra {

// System time, injectable so that tests see a fixed instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime NowLocal() const = 0;
    QDateTime NowUtc() const { return NowLocal().toUTC(); }
};

class SystemClock : public Clock {
public:
    QDateTime NowLocal() const override { return QDateTime::currentDateTime(); }
};

}  // namespace vestra
