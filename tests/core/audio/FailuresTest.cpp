/*
 * Tests how the sound layer reports device failures to the operator. Each FailureCase breaks the
 * fake capture or playback device, or a settings index, then starts receive or transmit and
 * delivers the notifications. It checks the messages shown, their empty caption and Warning icon,
 * the buffers still counted on the failing side, and that the keying line is high only while
 * playback buffers are queued. Further tests cover refused unprepares, clamping of the block
 * length multiplier, and the device name lists.
 */
#include "core/audio/SoundDeviceHint.h"
#include "support/StreamingFixture.h"

#include <functional>

namespace vestra::test {
namespace {

struct FailureCase {
    const char* name;
    // The fixture is passed as well as both devices, so a case can break a setting instead of a
    // device.
    std::function<void(StreamingFixture&, FakeWaveDevice& capture, FakeWaveDevice& playback)> breakIt;
    // Starting a transmission needs text in the transmit buffer so there is audio to queue.
    bool transmit;  // the failure is met starting playback, else capture
    QStringList messages;
    int queuedAfter;  // buffers counted on the failing side once notifications are in
};

class Failures : public StreamingFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, ReportedWithEmptyCaptionAndWarningIcon)
{
    const FailureCase& c = GetParam();
    c.breakIt(*this, capture, playback);
    if (c.transmit) {
        t.transmitter.SetTransmitBuffer("ABCDE ");
        t.sound.StartTransmit();
    } else {
        t.sound.StartReceive();
    }
    Deliver();
    EXPECT_EQ(Messages(), c.messages);
    for (const ShownMessage& m : op.messages) {
        EXPECT_EQ(m.caption, "");
        EXPECT_EQ(m.icon, MessageIcon::Warning);
    }
    // Only the failing side's counter is checked.
    EXPECT_EQ(c.transmit ? t.sound.PlaybackBuffersQueued : t.sound.CaptureBuffersQueued, c.queuedAfter);
    // Whatever failed, the transmitter is not keyed without audio to send.
    EXPECT_EQ(lines.high, t.sound.PlaybackBuffersQueued > 0);
}

// The no-device texts end with the shared hint after a newline.
const QString noCapture = QStringLiteral("There are no recording devices!\n") + NoSoundDevicesHint();
const QString noPlayback = QStringLiteral("There are no output devices!\n") + NoSoundDevicesHint();
const QString cantOpen = "Can't open audio device";
const QString preparing = "Error preparing audio buffer";
const QString sending = "Error sending audio buffer to the device";

// Capture failures on buffers are reported once per buffer, and receive queues ten of them.
QStringList Times(int n, const QString& text)
{
    QStringList list;
    for (int i = 0; i < n; ++i) list << text;
    return list;
}

// A refused start leaves all ten capture buffers counted, while refused prepares or queues report
// ten times and leave none counted. A device index beyond the fake's names fails like a refused
// open.
INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    ::testing::Values(
        FailureCase{"NoCaptureDevice", [](auto&, auto& c, auto&) { c.names.clear(); }, false, {noCapture}, 0},
        FailureCase{"CaptureOpenRefused", [](auto&, auto& c, auto&) { c.refuseOpen = true; }, false, {cantOpen}, 0},
        FailureCase{"CaptureIndexBeyondDevices",
                    [](auto& f, auto&, auto&) { f.t.settings.InSoundCard = 3; },
                    false,
                    {cantOpen},
                    0},
        FailureCase{"StartRefusedKeepsBuffersQueued",
                    [](auto&, auto& c, auto&) { c.refuseStart = true; },
                    false,
                    {"Error starting recording"},
                    10},
        FailureCase{"CapturePrepareRefused", [](auto&, auto& c, auto&) { c.refusePrepare = true; }, false,
                    Times(10, preparing), 0},
        FailureCase{"CaptureQueueRefused", [](auto&, auto& c, auto&) { c.refuseQueue = true; }, false,
                    Times(10, sending), 0},
        FailureCase{"NoPlaybackDevice", [](auto&, auto&, auto& p) { p.names.clear(); }, true, {noPlayback}, 0},
        FailureCase{"PlaybackOpenRefused", [](auto&, auto&, auto& p) { p.refuseOpen = true; }, true, {cantOpen}, 0},
        FailureCase{"PlaybackIndexBeyondDevices",
                    [](auto& f, auto&, auto&) { f.t.settings.OutSoundCard = 1; },
                    true,
                    {cantOpen},
                    0},
        // A refused playback buffer ends the transmission: reported once.
        FailureCase{
            "PlaybackPrepareRefused", [](auto&, auto&, auto& p) { p.refusePrepare = true; }, true, {preparing}, 0},
        FailureCase{"PlaybackWriteRefused", [](auto&, auto&, auto& p) { p.refuseQueue = true; }, true, {sending}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using Release = StreamingFixture;

// A refused release is reported, yet the returned buffer is counted down,
// so each device still closes and the transmitter is released.
TEST_F(Release, RefusedUnprepareStillLetsTheDevicesClose)
{
    // Ten capture buffers come back with refused unprepares, giving ten messages, yet capture
    // still closes with nothing counted.
    StartReceiving();
    capture.refuseUnprepare = true;
    t.sound.StopReceive();
    Deliver();
    EXPECT_EQ(Messages(), Times(10, "Errore unprepare"));
    EXPECT_FALSE(capture.open);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);

    op.messages.clear();
    playback.refuseUnprepare = true;
    t.transmitter.SetTransmitBuffer("A ");
    t.sound.StartTransmit();
    Deliver();
    // Plays out the queued playback buffers so they come back and are unprepared.
    PlayAll();
    EXPECT_EQ(Messages(), Times(2, "Error unpreparing buffer"));
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(lines.high);
}

TEST(BlockLength, OutOfRangeMultiplierIsBroughtIntoRange)
{
    const struct {
        int multiplier;
        size_t bytes;
    } cases[] = {{3, 768}, {1, 256}, {0, 256}, {-7, 256}, {430, 110080}, {431, 110080}, {100000, 110080}};
    for (const auto& c : cases) {
        FakeWaveDevice capture;
        // Only the capture slot, the fourth port, is filled.
        Terminal t{TerminalPorts{nullptr, nullptr, nullptr, &capture}};
        t.settings.BlockLenMultipler = c.multiplier;
        t.sound.StartReceive();
        // Starting receive queues ten buffers on the device.
        ASSERT_EQ(capture.Held(), 10u);
        EXPECT_EQ(capture.Front().data.size(), c.bytes) << c.multiplier;
    }
}

TEST(DeviceLists, OneNameAndCrLfPerDevice)
{
    FakeWaveDevice capture, playback;
    capture.names = {"Line In", "USB Audio CODEC"};
    playback.names = {"Speakers"};
    Terminal t{TerminalPorts{nullptr, nullptr, nullptr, &capture, &playback}};
    // Each device name is followed by CR LF; a terminal without devices lists nothing.
    EXPECT_EQ(t.sound.ListCaptureDevices(), "Line In\r\nUSB Audio CODEC\r\n");
    EXPECT_EQ(t.sound.ListPlaybackDevices(), "Speakers\r\n");
    Terminal bare;
    EXPECT_EQ(bare.sound.ListCaptureDevices(), "");
}

}  // namespace
}  // namespace vestra::test
