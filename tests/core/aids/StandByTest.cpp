/*
 * Tests StandBy, which gives up the terminal's sound devices and keying port so a companion
 * program can use them, then takes them back. The StandingBy fixture adds a FakeDesktop and a pump
 * that delivers one pending fake device notification per call, as the event loop would. HandOver
 * calls the pump while capture buffers are still queued, then restores the companion's window or
 * starts its program from the settings. Enter and Resume are checked for their effect on the
 * devices, the port lines and the running flags.
 */
#include "core/aids/StandBy.h"
#include "support/FakeDesktop.h"
#include "support/StreamingFixture.h"

namespace vestra::test {
namespace {

// A terminal receiving over fake devices, keyed through COM1.
class StandingBy : public StreamingFixture {
public:
    // Hands pending device notifications over one at a time, as the window's
    // event loop would.
    bool Pump()
    {
        // Counted so tests can tell whether HandOver waited at all.
        ++pumps;
        // Capture notifications go first, since HandOver waits for the capture buffers.
        if (capture.Waiting() > 0)
            capture.DeliverOne();
        else if (playback.Waiting() > 0)
            playback.DeliverOne();
        // Returns true every time, so the wait ends only on its own condition; a pump returning
        // false gives up.
        return true;
    }
    // Wrapped once as a std::function so every HandOver call can take the same pump.
    std::function<bool()> pump = [this] { return Pump(); };

    FakeDesktop desktop;
    StandBy standBy{t, desktop, op};
    int pumps = 0;
};

TEST_F(StandingBy, ReleasesSoundCardAndPortThenTakesThemBackWithoutTransmitting)
{
    // Receive is running and a word is keyed, so the transmitter is on and the port line is high
    // before Enter.
    StartReceiving();
    TypeWord("CQ");
    Deliver();
    ASSERT_TRUE(t.sound.TransmitRunning);
    ASSERT_TRUE(lines.high);

    // Enter stops both directions, closes both devices and the port, and drops the keying line,
    // with no capture buffers left queued.
    standBy.Enter();
    Deliver();
    EXPECT_TRUE(standBy.StandingBy());
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(capture.open);
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(lines.isOpen);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);

    lines.log.clear();
    // Resume reopens the port with the line low and restarts receive only; the transmission that
    // ran before Enter is not resumed.
    standBy.Resume();
    Deliver();
    EXPECT_FALSE(standBy.StandingBy());
    EXPECT_TRUE(lines.isOpen);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_TRUE(capture.open);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(playback.open);

    // A second activation changes nothing.
    lines.log.clear();
    standBy.Resume();
    Deliver();
    EXPECT_TRUE(lines.log.isEmpty());
    // The only close is the one from Enter, so the second Resume neither closed nor reopened
    // capture.
    EXPECT_EQ(capture.closes, 1);
}

TEST_F(StandingBy, HandOverWaitsForTheCaptureBuffersBeforeStartingTheCompanion)
{
    t.settings.PSK31Program = QStringLiteral("psk31 --radio");
    StartReceiving();
    ASSERT_GT(t.sound.CaptureBuffersQueued, 0);
    int queuedAtStart = -1;
    bool captureOpenAtStart = true;
    // The start hook records the state at the moment the companion starts, proving every capture
    // buffer came back and capture was closed first.
    desktop.beforeStart = [&] {
        queuedAtStart = t.sound.CaptureBuffersQueued;
        captureOpenAtStart = capture.open;
    };

    standBy.HandOver(Companion::PSK31, pump);
    // A nonzero count shows HandOver pumped while buffers were outstanding.
    EXPECT_GT(pumps, 0);
    EXPECT_EQ(queuedAtStart, 0);
    EXPECT_FALSE(captureOpenAtStart);
    EXPECT_EQ(desktop.log, QStringList{"start psk31 [--radio] max"});
    EXPECT_TRUE(standBy.StandingBy());
    EXPECT_FALSE(lines.isOpen);
}

TEST_F(StandingBy, NotReceivingMeansNoWait)
{
    // Without receive running no buffers are queued, so the pump is never called.
    standBy.HandOver(Companion::PSK31, pump);
    EXPECT_EQ(pumps, 0);
    EXPECT_TRUE(standBy.StandingBy());
}

TEST_F(StandingBy, AWaitThatGivesUpStillHandsOver)
{
    t.settings.MT63Program = QStringLiteral("mt63");
    StartReceiving();
    // The wait gives up at once, yet the program still starts, with empty arguments and maximised.
    standBy.HandOver(Companion::MT63, [] { return false; });
    EXPECT_EQ(desktop.log, QStringList{"start mt63 [] max"});
}

TEST_F(StandingBy, CompanionWindowIsRestoredOrTheProgramStarted)
{
    struct Case {
        Companion companion;
        QStringList windows;
        QStringList expected;
    };
    // Each window entry is written as class/title.
    const QStringList both = {"TApplication/VESTRA MT63 Terminal", "TApplication/VESTRA Stream"};
    // A window is restored only when both the class and the whole title match; a different class
    // or a title prefix starts the program instead. PSK31 is started even when matching windows
    // exist.
    const Case cases[] = {
        {Companion::MT63, both, {"restore TApplication/VESTRA MT63 Terminal"}},
        {Companion::MT63, {"Other/VESTRA MT63 Terminal", "TApplication/VESTRA MT63"}, {"start mt63 [-q] max"}},
        {Companion::Stream, both, {"restore TApplication/VESTRA Stream"}},
        {Companion::Stream, {}, {"start streamer [] max"}},
        {Companion::PSK31, both, {"start psk [] max"}},  // always started
    };
    for (const Case& c : cases) {
        // A fresh desktop per case keeps each case's log separate.
        FakeDesktop fresh;
        fresh.windows = c.windows;
        StandBy handOver{t, fresh, op};
        // The settings are set after the StandBy is built and still take effect, so HandOver reads
        // them when it is called.
        t.settings.MT63Program = QStringLiteral("mt63 -q");
        t.settings.StreamProgram = QStringLiteral("streamer");
        t.settings.PSK31Program = QStringLiteral("psk");
        handOver.HandOver(c.companion, pump);
        EXPECT_EQ(fresh.log, c.expected);
        EXPECT_TRUE(handOver.StandingBy());
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(StandingBy, EmptyCompanionSettingStartsNothing)
{
    // StreamProgram is never set here, so nothing starts and nothing is reported, yet the terminal
    // still stands by.
    standBy.HandOver(Companion::Stream, pump);
    EXPECT_TRUE(desktop.log.isEmpty());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_TRUE(standBy.StandingBy());
}

}  // namespace
}  // namespace vestra::test
