#include "core/tx/Macros.h"
#include "support/StreamingFixture.h"

#include <span>

namespace vestra::test {
namespace {

using Turnaround = StreamingFixture;

TEST_F(Turnaround, ReceiveTransmitReceive)
{
    t.settings.BeepPTT = true;
    StartReceiving();
    EXPECT_EQ(t.Status().panels[0], "RX");
    EXPECT_EQ(capture.openedIndex, 0);
    EXPECT_TRUE(capture.started);
    ASSERT_EQ(capture.Held(), 10u);
    EXPECT_EQ(capture.Front().data.size(), 768u);

    // Received audio reaches the receive chain in order; ten stay queued.
    std::vector<uint8_t> heard(768);
    for (int block = 0; block < 3; ++block) {
        std::fill(heard.begin(), heard.end(), static_cast<uint8_t>(200 + block));
        capture.Record(heard);
        Deliver();
        EXPECT_EQ(capture.Held(), 10u);
        EXPECT_EQ(t.sound.CaptureBuffersQueued, 10);
    }
    ASSERT_EQ(tapped.size(), 3u);
    EXPECT_EQ(tapped[2].bytes, std::vector<uint8_t>(768, 202));
    EXPECT_TRUE(tapped[2].fromCapture);
    tapped.clear();

    // A typed word, and the start of the next: capture drains, then
    // playback opens with four buffers and keys the transmitter.
    TypeWord("CQ");
    EXPECT_TRUE(t.sound.SwitchPending);
    Type("D");
    Deliver();
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_FALSE(capture.open);
    EXPECT_EQ(tapped.size(), 10u);
    EXPECT_TRUE(t.sound.TransmitRunning);
    EXPECT_FALSE(t.sound.SwitchPending);
    EXPECT_EQ(playback.Held(), 4u);
    EXPECT_EQ(t.sound.PlaybackBuffersQueued, 4);
    EXPECT_TRUE(lines.high);
    EXPECT_EQ(t.Status().panels[0], "TX");
    tapped.clear();

    // Each played buffer is refilled: idle characters while the word is
    // short and unfinished, then the word; when the text runs out the queue
    // drains and the count goes down to zero.
    QStringList panels;
    const char* typedWhilePlaying[] = {"", "E", " "};
    for (int played = 0; playback.Held() > 0; ++played) {
        EXPECT_TRUE(lines.high);
        if (played < 3) Type(typedWhilePlaying[played]);
        playback.Play();
        playback.DeliverOne();
        panels << t.Status().panels[0];
    }
    EXPECT_EQ(panels, QStringList({"TX", "TX", "TX", "TX", "TX", "To go: 3", "To go: 2", "To go: 1", "To go: 0"}));
    const std::vector<uint8_t> sent = Modulated("CQ ___DE ");
    EXPECT_EQ(playback.played.size(), sent.size());
    EXPECT_TRUE(playback.played == sent);
    EXPECT_TRUE(FedBack() == sent);
    EXPECT_TRUE(t.transmitter.TransmitBuffer.isEmpty());
    // The last buffer's notification asks for audio twice, and the second
    // ask comes although the first has already stopped playback.
    EXPECT_EQ(playback.resets, 2);

    // The device closes: transmitter released with a beep, capture restarts.
    Deliver();
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_FALSE(t.sound.SwitchPending);
    EXPECT_EQ(capture.Held(), 10u);
    EXPECT_EQ(t.Status().panels[0], "RX");
    EXPECT_EQ(lines.log, QStringList({"open /dev/ttyS0", "lines 0 0", "lines 1 1", "lines 0 0"}));
    EXPECT_TRUE(op.messages.empty());
}

// Dark pixels on the Hell display.
int Ink(const Terminal& t)
{
    const QImage& image = t.receiver.HellImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGreen(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(Turnaround, PlayedAudioIsPaintedExceptInSatelliteMode)
{
    t.SetProgramFolder(VESTRA_BINARY_DIR);  // the shipped filters
    t.settings.ComputerSpeed = 2;
    t.settings.FFTEnabled = false;
    t.receiver.StartHellImage(400, 200);
    t.modes.EditFreq = QStringLiteral("1000");
    t.modes.SwitchMode(ModeFeld);
    StartReceiving();

    // Satellite mode: capture keeps running beside playback and only what
    // it hears is painted.
    t.modes.SatelliteMode = true;
    TypeWord("HELL");
    Deliver();
    ASSERT_TRUE(t.sound.TransmitRunning);
    ASSERT_TRUE(t.sound.ReceiveRunning);
    const std::vector<uint8_t> quiet(768, 128);
    while (playback.Held() > 0) {
        capture.Record(quiet);
        playback.Play();
        Deliver();
        EXPECT_TRUE(t.sound.ReceiveRunning);
        EXPECT_EQ(capture.Held(), 10u);
    }
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(capture.resets + capture.closes, 0);
    EXPECT_FALSE(t.sound.SwitchPending);
    EXPECT_TRUE(FedBack() == playback.played);
    EXPECT_EQ(Ink(t), 0);

    // The same signal coming back through the receiver is painted.
    for (size_t i = 0; i < playback.played.size(); i += 768) {
        capture.Record(std::span(playback.played).subspan(i, std::min<size_t>(768, playback.played.size() - i)));
        Deliver();
    }
    const int heard = Ink(t);
    EXPECT_GT(heard, 100);

    // Outside satellite mode the played audio itself is painted.
    t.modes.SatelliteMode = false;
    TypeWord("HELL");
    Deliver();
    ASSERT_TRUE(t.sound.TransmitRunning);
    ASSERT_FALSE(t.sound.ReceiveRunning);
    PlayAll();
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_GT(Ink(t), heard + 100);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Turnaround, ClearingTheBufferMidTransmissionReturnsToReceive)
{
    StartReceiving();
    TypeWord("ABCDEFGHIJKL");  // short: modulated like a lone "A"
    Deliver();
    playback.Play();
    Deliver();
    ASSERT_TRUE(t.sound.TransmitRunning);
    EXPECT_EQ(t.transmitter.TransmitBuffer, "FGHIJKL ");
    tapped.clear();

    t.transmitter.ClearTxBuffer();
    Deliver();
    EXPECT_TRUE(t.transmitter.TransmitBuffer.isEmpty());
    EXPECT_EQ(tapped.size(), 4u);  // the abandoned buffers still reach the receive chain
    EXPECT_TRUE(playback.played == Modulated("A"));
    EXPECT_EQ(t.sound.PlaybackBuffersQueued, 0);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_FALSE(t.sound.SwitchPending);
}

TEST_F(Turnaround, VolumeTokenReachesThePlaybackDeviceWhileTransmitting)
{
    StartReceiving();
    TypeWord("$P128");  // sent first, while the device opens
    TypeWord("AB");
    Deliver();
    EXPECT_EQ(playback.volumes, std::vector<uint32_t>{0x80008000u});
    Type("$P300 CD ");
    PlayAll();
    EXPECT_EQ(playback.volumes, (std::vector<uint32_t>{0x80008000u, 0xFFFFFFFFu}));
    ASSERT_TRUE(t.sound.ReceiveRunning);

    // While receiving the token changes nothing.
    EXPECT_EQ(ExpandMacroToken(t, "P10"), "");
    EXPECT_EQ(playback.volumes.size(), 2u);
}

TEST_F(Turnaround, StartingAndStoppingTwiceIsHarmless)
{
    t.sound.StopReceive();
    t.sound.StopTransmit();
    EXPECT_EQ(capture.resets + playback.resets, 0);

    t.sound.StartReceive();
    t.sound.StartReceive();  // before the open notification
    Deliver();
    t.sound.StartReceive();
    EXPECT_EQ(capture.Held(), 10u);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 10);

    t.sound.StopReceive();
    t.sound.StopReceive();
    Deliver();
    EXPECT_EQ(capture.resets, 2);
    EXPECT_EQ(capture.closes, 1);
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);

    t.transmitter.SetTransmitBuffer("ABCDEFGH ");
    t.sound.StartTransmit();
    t.sound.StartTransmit();
    Deliver();
    EXPECT_EQ(playback.Held(), 4u);
    t.sound.StopTransmit();
    t.sound.StopTransmit();
    Deliver();
    EXPECT_EQ(playback.closes, 1);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Turnaround, ResetReturnsPartlyFilledCaptureBuffers)
{
    StartReceiving();
    const std::vector<uint8_t> partial = {1, 2, 3, 250, 128};
    capture.RecordPartly(partial);
    t.sound.StopReceive();
    Deliver();
    ASSERT_EQ(tapped.size(), 10u);
    EXPECT_EQ(tapped[0].bytes, partial);
    for (size_t i = 1; i < tapped.size(); ++i) EXPECT_TRUE(tapped[i].bytes.empty());
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_EQ(t.Status().panels[0], "Paused");
}

TEST_F(Turnaround, PlaybackWithNothingToSendClosesUnkeyed)
{
    StartReceiving();
    TypeWord("CQ");
    t.transmitter.ClearTxBuffer();  // while capture drains
    Deliver();
    EXPECT_EQ(playback.closes, 1);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.log.contains("lines 1 1"));
    EXPECT_EQ(view.beeps, 0);
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_FALSE(t.sound.SwitchPending);
}

TEST_F(Turnaround, DeviceFailingMidStreamLeavesTheTransmitterUnkeyed)
{
    StartReceiving();
    TypeWord("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Deliver();
    playback.Play();
    Deliver();
    ASSERT_TRUE(lines.high);
    const QByteArray left = t.transmitter.TransmitBuffer;

    playback.Fail();
    Deliver();
    EXPECT_EQ(Messages(), QStringList({"The sound card stopped working: unplugged"}));
    EXPECT_EQ(op.messages[0].caption, "");
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(t.transmitter.TransmitBuffer, left);  // nothing more taken for a dead card
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(t.sound.PlaybackBuffersQueued, 0);

    op.messages.clear();
    StartReceiving();
    capture.Fail();
    Deliver();
    EXPECT_EQ(Messages(), QStringList({"The sound card stopped working: unplugged"}));
    EXPECT_FALSE(capture.open);
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);
}

TEST_F(Turnaround, ExitWhileTransmittingUnkeys)
{
    t.transmitter.SetTransmitBuffer("CQ CQ DE ");
    t.sound.StartTransmit();
    Deliver();
    ASSERT_TRUE(lines.high);
    t.CloseStreams();
    t.SettingsFileName = dir.filePath("vestra.ini");
    t.Shutdown();  // the close notification never comes: the loop has ended
    EXPECT_FALSE(lines.high);
    EXPECT_FALSE(lines.isOpen);
}

}  // namespace
}  // namespace vestra::test
