/*
 * Drives the terminal's receive and transmit turnaround through StreamingFixture's fake wave
 * devices, fake serial lines and scripted transmit source, stepping time by delivering the fakes'
 * pending notifications. The tests check capture and playback buffer counts, the status panel, the
 * PTT line and the tap on the receive chain's input. They cover a full receive-transmit-receive
 * cycle, satellite mode, clearing the buffer, repeated starts and stops, partial capture buffers,
 * an empty transmission, device failure and shutdown while keyed.
 */
#include "StreamingFixture.h"

namespace vestra::test {
namespace {

using Turnaround = StreamingFixture;

TEST_F(Turnaround, ReceiveTransmitReceive)
{
    // With BeepPTT set, releasing the transmitter later adds exactly one to view.beeps.
    t.settings.BeepPTT = true;
    StartReceiving();
    EXPECT_EQ(t.Status().panels[0], "RX");
    EXPECT_EQ(capture.openedIndex, 0);
    EXPECT_TRUE(capture.started);
    // Ten 768-byte capture buffers are queued as soon as receive starts.
    ASSERT_EQ(capture.Held(), 10u);
    EXPECT_EQ(capture.Front().data.size(), 768u);

    // Received audio reaches the receive chain in order; ten stay queued.
    std::vector<uint8_t> heard(768);
    // Block n is filled with 200 + n, so the third tap must hold 202. The held count stays at 10
    // after each block, showing every returned buffer is queued again.
    for (int block = 0; block < 3; ++block) {
        std::fill(heard.begin(), heard.end(), static_cast<uint8_t>(200 + block));
        capture.Record(heard);
        Deliver();
        EXPECT_EQ(capture.Held(), 10u);
        EXPECT_EQ(t.CaptureBuffersQueued, 10);
    }
    ASSERT_EQ(tapped.size(), 3u);
    EXPECT_EQ(tapped[2].bytes, std::vector<uint8_t>(768, 202));
    EXPECT_TRUE(tapped[2].fromCapture);
    tapped.clear();

    // A typed word: capture drains, then playback opens with four buffers
    // and keys the transmitter.
    TypeWord(6);
    // The sent bytes are gathered before Deliver, because playing takes characters out of
    // source.characters.
    const std::vector<uint8_t> sent = Concatenated(source.characters);
    Deliver();
    EXPECT_FALSE(t.ReceiveRunning);
    EXPECT_FALSE(capture.open);
    // Stopping capture returns all ten queued buffers to the tap before playback opens.
    EXPECT_EQ(tapped.size(), 10u);
    EXPECT_TRUE(t.TransmitRunning);
    EXPECT_FALSE(t.SwitchPending);
    EXPECT_EQ(playback.Held(), 4u);
    EXPECT_EQ(t.PlaybackBuffersQueued, 4);
    EXPECT_TRUE(lines.high);
    EXPECT_EQ(t.Status().panels[0], "TX");
    tapped.clear();

    // Each played buffer is refilled until the text runs out, then the
    // queue drains and the count goes down to zero.
    QStringList panels;
    while (playback.Held() > 0) {
        EXPECT_TRUE(lines.high);
        playback.Play();
        playback.DeliverOne();
        panels << t.Status().panels[0];
    }
    // With one character per buffer, four of the six go out at open and the first two plays refill
    // the queue. After that each play empties one buffer, so the panel counts To go: 3 down to To
    // go: 0.
    EXPECT_EQ(panels, QStringList({"TX", "TX", "To go: 3", "To go: 2", "To go: 1", "To go: 0"}));
    EXPECT_EQ(playback.played, sent);
    std::vector<uint8_t> fedBack;
    for (const TappedBlock& block : tapped) {
        EXPECT_FALSE(block.fromCapture);
        fedBack.insert(fedBack.end(), block.bytes.begin(), block.bytes.end());
    }
    // Played audio is also fed to the receive chain, marked as not from capture, in the order it
    // was sent.
    EXPECT_EQ(fedBack, sent);

    // The device closes: transmitter released with a beep, capture restarts.
    Deliver();
    EXPECT_FALSE(t.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_TRUE(t.ReceiveRunning);
    EXPECT_FALSE(t.SwitchPending);
    EXPECT_EQ(capture.Held(), 10u);
    EXPECT_EQ(t.Status().panels[0], "RX");
    // The line log holds the port opening, the low state at set-up, a single high state for the
    // transmission and the return to low.
    EXPECT_EQ(lines.log, QStringList({"open /dev/ttyS0", "lines 0 0", "lines 1 1", "lines 0 0"}));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Turnaround, SatelliteModeKeepsCaptureRunning)
{
    StartReceiving();
    // StartTransmit is called directly instead of TypeWord, so no switch is pending and capture is
    // never stopped.
    t.SatelliteMode = true;
    source.Add(5, 200);
    t.StartTransmit();  // what the transmit queue does in satellite mode
    Deliver();
    ASSERT_TRUE(t.TransmitRunning);
    ASSERT_TRUE(t.ReceiveRunning);
    EXPECT_EQ(capture.resets, 0);

    std::vector<uint8_t> heard(768, 77);
    // Each pass records one capture block and plays one buffer, and capture keeps ten buffers held
    // throughout.
    while (playback.Held() > 0) {
        capture.Record(heard);
        playback.Play();
        Deliver();
        EXPECT_TRUE(t.ReceiveRunning);
        EXPECT_EQ(capture.Held(), 10u);
    }
    EXPECT_FALSE(t.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(capture.closes, 0);
    EXPECT_FALSE(t.SwitchPending);
    int fromCapture = 0, fromPlayback = 0;
    for (const TappedBlock& block : tapped) ++(block.fromCapture ? fromCapture : fromPlayback);
    // Five plays and five recordings give five taps of each kind, so both streams reach the
    // receive chain side by side.
    EXPECT_EQ(fromCapture, 5);
    EXPECT_EQ(fromPlayback, 5);
}

TEST_F(Turnaround, ClearingTheBufferMidTransmissionReturnsToReceive)
{
    StartReceiving();
    TypeWord(20);
    Deliver();
    playback.Play();
    Deliver();
    ASSERT_TRUE(t.TransmitRunning);
    const size_t left = source.characters.size();

    // What "Clear TX buffer" does.
    t.SwitchPending = true;
    t.StopTransmit();
    source.characters.clear();
    tapped.clear();
    Deliver();

    EXPECT_EQ(source.characters.size(), 0u);
    // Of twenty characters, four are queued at open and one is refilled after the first play,
    // leaving fifteen.
    EXPECT_EQ(left, 15u);
    EXPECT_EQ(tapped.size(), 4u);  // the abandoned buffers still reach the receive chain
    EXPECT_EQ(t.PlaybackBuffersQueued, 0);
    EXPECT_FALSE(t.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(t.ReceiveRunning);
    EXPECT_FALSE(t.SwitchPending);
}

TEST_F(Turnaround, StartingAndStoppingTwiceIsHarmless)
{
    t.StopReceive();
    t.StopTransmit();
    EXPECT_EQ(capture.resets + playback.resets, 0);

    t.StartReceive();
    // The second and third starts, while opening and while running, add no buffers, so the count
    // stays at ten.
    t.StartReceive();  // before the open notification
    Deliver();
    t.StartReceive();
    EXPECT_EQ(capture.Held(), 10u);
    EXPECT_EQ(t.CaptureBuffersQueued, 10);

    t.StopReceive();
    t.StopReceive();
    Deliver();
    // Each StopReceive resets the capture device, but the device closes only once.
    EXPECT_EQ(capture.resets, 2);
    EXPECT_EQ(capture.closes, 1);
    EXPECT_FALSE(t.ReceiveRunning);
    EXPECT_EQ(t.CaptureBuffersQueued, 0);

    source.Add(8, 100);
    t.StartTransmit();
    t.StartTransmit();
    Deliver();
    EXPECT_EQ(playback.Held(), 4u);
    t.StopTransmit();
    t.StopTransmit();
    Deliver();
    EXPECT_EQ(playback.closes, 1);
    EXPECT_FALSE(t.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Turnaround, ResetReturnsPartlyFilledCaptureBuffers)
{
    StartReceiving();
    const std::vector<uint8_t> partial = {1, 2, 3, 250, 128};
    // RecordPartly fills only the front buffer with five bytes. The reset from StopReceive returns
    // it holding just those bytes, followed by nine empty buffers.
    capture.RecordPartly(partial);
    t.StopReceive();
    Deliver();
    ASSERT_EQ(tapped.size(), 10u);
    EXPECT_EQ(tapped[0].bytes, partial);
    for (size_t i = 1; i < tapped.size(); ++i) EXPECT_TRUE(tapped[i].bytes.empty());
    EXPECT_EQ(t.CaptureBuffersQueued, 0);
    EXPECT_FALSE(t.ReceiveRunning);
    EXPECT_EQ(t.Status().panels[0], "Paused");
}

TEST_F(Turnaround, PlaybackWithNothingToSendClosesUnkeyed)
{
    StartReceiving();
    TypeWord(0);  // e.g. the buffer was cleared while capture drained
    Deliver();
    EXPECT_EQ(playback.closes, 1);
    EXPECT_FALSE(t.TransmitRunning);
    // The line never went high, so no beep follows either.
    EXPECT_FALSE(lines.log.contains("lines 1 1"));
    EXPECT_EQ(view.beeps, 0);
    EXPECT_TRUE(t.ReceiveRunning);
    EXPECT_FALSE(t.SwitchPending);
}

TEST_F(Turnaround, DeviceFailingMidStreamLeavesTheTransmitterUnkeyed)
{
    StartReceiving();
    TypeWord(30);
    Deliver();
    playback.Play();
    Deliver();
    ASSERT_TRUE(lines.high);
    // Kept to show that no further character is taken after the card fails.
    const size_t left = source.characters.size();

    playback.Fail();
    Deliver();
    EXPECT_EQ(Messages(), QStringList({"The sound card stopped working: unplugged"}));
    // The warning has an empty caption and the Warning icon.
    EXPECT_EQ(op.messages[0].caption, "");
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(source.characters.size(), left);  // nothing more queued on a dead card
    EXPECT_FALSE(playback.open);
    EXPECT_FALSE(t.TransmitRunning);
    EXPECT_FALSE(lines.high);
    EXPECT_EQ(t.PlaybackBuffersQueued, 0);

    op.messages.clear();
    // Receive restarts after the playback failure, and then capture fails the same way.
    StartReceiving();
    capture.Fail();
    Deliver();
    EXPECT_EQ(Messages(), QStringList({"The sound card stopped working: unplugged"}));
    EXPECT_FALSE(capture.open);
    EXPECT_FALSE(t.ReceiveRunning);
    EXPECT_EQ(t.CaptureBuffersQueued, 0);
}

TEST_F(Turnaround, ExitWhileTransmittingUnkeys)
{
    source.Add(10, 300);
    t.StartTransmit();
    Deliver();
    ASSERT_TRUE(lines.high);
    // After CloseStreams, and with a settings file in the temporary folder, Shutdown must itself
    // drop the line and close the port.
    t.CloseStreams();
    t.SettingsFileName = dir.filePath("vestra.ini");
    t.Shutdown();  // the close notification never comes: the loop has ended
    EXPECT_FALSE(lines.high);
    EXPECT_FALSE(lines.isOpen);
}

}  // namespace
}  // namespace vestra::test
