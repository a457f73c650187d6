// Whatever ends a transmission — a fault, the operator, a device that no
// longer answers — the transmitter is released first, before any message
// can hold it keyed behind a box nobody clicks.
#include "support/StreamingFixture.h"

#include <functional>

namespace vestra::test {
namespace {

class KeyedTransmission : public StreamingFixture {
public:
    // Keyed and one character played, with more text still to go.
    void StartKeyed()
    {
        t.transmitter.SetTransmitBuffer("ABCDEFGH ");
        t.sound.StartTransmit();
        Deliver();
        ASSERT_TRUE(lines.high);
        playback.Play();
        Deliver();
        ASSERT_TRUE(lines.high);
    }
};

struct FaultCase {
    const char* name;
    std::function<void(FakeWaveDevice&)> fault;
    QString message;
};

class Faults : public KeyedTransmission, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, KeyIsOffBeforeTheMessageAndReceptionResumes)
{
    StartKeyed();
    GetParam().fault(playback);
    Deliver();
    PlayAll();
    ASSERT_FALSE(op.messages.empty());
    EXPECT_TRUE(Messages().contains(GetParam().message)) << Messages().join('|').toStdString();
    for (const ShownMessage& m : op.messages) EXPECT_FALSE(m.keyedWhenShown) << m.text.toStdString();
    EXPECT_FALSE(lines.high);
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_EQ(t.sound.PlaybackBuffersQueued, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    ::testing::Values(
        FaultCase{"DeviceFails", [](FakeWaveDevice& p) { p.Fail(); }, "The sound card stopped working: unplugged"},
        FaultCase{"BufferPrepareRefused", [](FakeWaveDevice& p) { p.refusePrepare = true; },
                  "Error preparing audio buffer"},
        FaultCase{"BufferWriteRefused", [](FakeWaveDevice& p) { p.refuseQueue = true; },
                  "Error sending audio buffer to the device"},
        FaultCase{"UnprepareRefused", [](FakeWaveDevice& p) { p.refuseUnprepare = true; }, "Error unpreparing buffer"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop and Clear TX buffer let the key go at once, even when the device
// never gives its buffers back; the watchdog then drops the device, and the
// streaming state is closed again.
struct StopCase {
    const char* name;
    std::function<void(Terminal&)> stop;
};

class StopOnStalledDevice : public KeyedTransmission, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopOnStalledDevice, ReleasesAtOnceAndClosesWithoutTheDevice)
{
    StartKeyed();
    playback.answers = false;
    GetParam().stop(t);
    EXPECT_FALSE(lines.high);
    Deliver();
    EXPECT_TRUE(t.sound.streaming.playbackOpen);  // the device has not answered

    nowMs += t.sound.streaming.WatchdogBoundMs();
    t.sound.CheckTransmitWatchdog();
    EXPECT_FALSE(t.sound.streaming.playbackOpen);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_EQ(t.sound.PlaybackBuffersQueued, 0);
    EXPECT_EQ(playback.abandons, 1);
    EXPECT_TRUE(op.messages.empty());  // the operator stopped it: nothing to report
}

INSTANTIATE_TEST_SUITE_P(Table, StopOnStalledDevice,
                         ::testing::Values(StopCase{"TransmitStop", [](Terminal& t) { t.sound.StopTransmit(); }},
                                           StopCase{"ClearTxBuffer",
                                                    [](Terminal& t) { t.transmitter.ClearTxBuffer(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

using Watchdog = KeyedTransmission;

TEST_F(Watchdog, StalledPlaybackIsReleasedWithinTheBoundAndReportedOnce)
{
    StartKeyed();
    playback.answers = false;
    const qint64 bound = t.sound.streaming.WatchdogBoundMs();
    EXPECT_EQ(bound, 2000);  // Feld characters last well under half a second
    nowMs += bound - 1;
    t.sound.CheckTransmitWatchdog();
    EXPECT_TRUE(lines.high);
    nowMs += 1;
    t.sound.CheckTransmitWatchdog();
    EXPECT_FALSE(lines.high);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(t.sound.streaming.playbackOpen);
    ASSERT_EQ(Messages(), QStringList{"The sound card stopped playing; the transmitter was released."});
    EXPECT_FALSE(op.messages.front().keyedWhenShown);
    nowMs += 10 * bound;
    t.sound.CheckTransmitWatchdog();
    EXPECT_EQ(op.messages.size(), 1u);

    // The next transmission opens the device afresh.
    op.messages.clear();
    playback.answers = true;
    t.transmitter.SetTransmitBuffer("AB ");
    t.sound.StartTransmit();
    PlayAll();
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(lines.high);
}

TEST_F(Watchdog, BoundIsFourOfTheLongestBuffers)
{
    // Slow CW: one character lasts far more than half a second.
    t.modes.OperatingMode = ModeCw;
    t.settings.CWSpeedWPM = 5;
    t.transmitter.SetTransmitBuffer("0 ");
    t.sound.StartTransmit();
    Deliver();
    ASSERT_GT(playback.Held(), 0u);
    const qint64 longest = 1000LL * static_cast<qint64>(playback.Front().data.size()) / 11025;
    EXPECT_EQ(t.sound.streaming.WatchdogBoundMs(), 4 * longest);
    ASSERT_GT(4 * longest, 2000);
    nowMs += 4 * longest - 10;
    t.sound.CheckTransmitWatchdog();
    EXPECT_TRUE(lines.high);
    // A buffer coming back restarts the wait.
    playback.Play();
    Deliver();
    nowMs += 4 * longest - 10;
    t.sound.CheckTransmitWatchdog();
    EXPECT_TRUE(lines.high || !playback.open);
    EXPECT_TRUE(op.messages.empty());
}

// In pause mode a transmission ends with the pause marker in the entry line;
// a single character ran dry while the device was still opening and its
// transmission went on sending idle characters.
TEST_F(KeyedTransmission, PauseModeEndsShortTransmissions)
{
    const char* texts[] = {"", "A", "AB", "CQ CQ"};
    t.settings.PauseMode = true;
    for (const char* text : texts) {
        t.transmitter.SendString(text, false);
        Deliver();
        for (int played = 0; played < 50 && playback.Held() > 0; ++played) {
            playback.Play();
            Deliver();
        }
        EXPECT_FALSE(playback.open) << "'" << text << "'";
        EXPECT_FALSE(lines.high) << "'" << text << "'";
        EXPECT_EQ(t.transmitter.TransmitBuffer, "*") << "'" << text << "'";
        t.transmitter.SetTransmitBuffer({});
    }
}

// CW at speed 0 made empty buffers, which the device refuses: every character
// was reported and lost. The speed is brought into range where it enters,
// and an empty buffer never reaches the device.
TEST_F(KeyedTransmission, CwAtAnySpeedFromTheFileIsSentWhole)
{
    const struct {
        const char* line;
        int wpm;
    } cases[] = {{"CWSpeedWPM=0", 1}, {"CWSpeedWPM=-40", 1}, {"CWSpeedWPM=22", 22}, {"CWSpeedWPM=100000", 200}};
    for (const auto& c : cases) {
        QFile file(t.SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.line) + "\r\n");
        file.close();
        t.LoadSettings();
        EXPECT_EQ(t.settings.CWSpeedWPM, c.wpm) << c.line;
    }
    t.modes.OperatingMode = ModeCw;
    t.settings.CWSpeedWPM = 0;  // set behind the loader's back: still no empty buffer
    t.transmitter.SetTransmitBuffer("E E ");
    t.sound.StartTransmit();
    PlayAll();
    EXPECT_FALSE(Messages().contains("Error preparing audio buffer"));
    EXPECT_FALSE(lines.high);
}

}  // namespace
}  // namespace vestra::test
