#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

namespace vestra::test {

// Runs the event loop until `done` holds or `ms` milliseconds have passed;
// false on time-out. Tests against real devices and buses wait with it.
inline bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Lets the event loop run for `ms` milliseconds.
inline void Pause(int ms)
{
    WaitUntil([] { return false; }, ms);
}

}  // namespace vestra::test
