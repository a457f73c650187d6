#include "support/QApplicationEnvironment.h"
#include "ui/views/FrameClock.h"
#include "ui/views/ImageView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace vestra {
namespace {

constexpr int FrameMs = 60;
constexpr int LatestMs = 150;

// A view that counts how often its changes were taken.
struct CountingView {
    QImage ring{4, 4, QImage::Format_RGB32};
    int taken = 0;
    ImageView widget{[this] {
                         return PictureRing{&ring, 0, 0};
                     },
                     [this] {
                         ++taken;
                         return PictureChanges{};
                     }};
};

// Runs the event loop until `done` or two seconds; returns the time it took.
template <typename Done>
qint64 RunUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return clock.elapsed();
}

TEST(FrameClock, ViewsThatChangedAreShownTogetherOncePerFrame)
{
    FrameClock frames(FrameMs, LatestMs);
    CountingView strip, waterfall;
    // The first changes are shown once the current work is done, without
    // waiting for a timer, each view once however often it changed.
    for (int i = 0; i < 20; ++i) {
        frames.Changed(strip.widget);
        frames.Changed(waterfall.widget);
    }
    EXPECT_EQ(strip.taken, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.taken, 1);
    EXPECT_EQ(waterfall.taken, 1);

    // Within the frame a change waits; the first change after the frame
    // brings it out at once, with the one that waited.
    frames.Changed(waterfall.widget);
    QCoreApplication::processEvents();
    EXPECT_EQ(waterfall.taken, 1);
    QThread::msleep(FrameMs + 5);
    frames.Changed(strip.widget);
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.taken, 2);
    EXPECT_EQ(waterfall.taken, 2);
}

TEST(FrameClock, ALastChangeIsShownWhenNoOtherFollows)
{
    FrameClock frames(FrameMs, LatestMs);
    CountingView strip;
    frames.Changed(strip.widget);
    QCoreApplication::processEvents();
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    frames.Changed(strip.widget);
    RunUntil([&] { return strip.taken == 2; });
    EXPECT_EQ(strip.taken, 2);
    // Coarse timers may fire a little early.
    EXPECT_GE(sinceFrame.elapsed(), LatestMs * 9 / 10);
}

}  // namespace
}  // namespace vestra
