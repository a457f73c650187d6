// A thousand receive/transmit turnarounds, some cut short by "Clear TX
// buffer" or by a failing card, must leave nothing behind. Built a second
// time with the sanitizers by `make test`, which then also catches leaks.
#include "support/StreamingFixture.h"

#include <malloc.h>

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's own count of live heap bytes (its runtime has
// no use for the malloc statistics).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vestra::test {
namespace {

using Soak = StreamingFixture;

void Turnaround(Soak& f, int round)
{
    static const char* const words[] = {"CQ", "TEST", "DE", "HELL", "K"};
    std::vector<uint8_t> heard(768, static_cast<uint8_t>(round));
    f.capture.Record(heard);
    f.Deliver();
    f.TypeWord(words[round % 5]);
    f.Deliver();
    ASSERT_TRUE(f.t.sound.TransmitRunning) << round;
    ASSERT_TRUE(f.lines.high) << round;
    f.playback.Play();
    f.Deliver();
    if (round % 10 == 9) {
        f.t.transmitter.ClearTxBuffer();
    } else if (round % 97 == 96) {
        f.playback.Fail();
        f.Deliver();
        f.op.messages.clear();
        f.t.transmitter.ClearTxBuffer();  // what the dead card did not send
        f.t.sound.StartReceive();
    }
    f.PlayAll();
    ASSERT_FALSE(f.t.sound.TransmitRunning) << round;
    ASSERT_FALSE(f.lines.high) << round;
    ASSERT_TRUE(f.t.sound.ReceiveRunning) << round;
    ASSERT_TRUE(f.t.transmitter.TransmitBuffer.isEmpty()) << round;
    // What the fakes keep for inspection is not the terminal's.
    f.tapped = {};
    f.playback.played = {};
    f.lines.log = {};
}

size_t HeapInUse()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(Soak, ThousandTurnaroundsLeaveNothingBehind)
{
    StartReceiving();
    size_t heapWarm = 0;
    for (int round = 0; round < 1000; ++round) {
        // The first rounds fill caches of the libraries for good.
        if (round == 100) heapWarm = HeapInUse();
        Turnaround(*this, round);
        if (HasFatalFailure()) return;
    }
    // One buffer lost per round would be hundreds of kilobytes; the
    // allocator keeps a few freed blocks cached, counted as in use.
    EXPECT_LT(HeapInUse(), heapWarm + 32768);
    EXPECT_EQ(capture.Held(), 10u);
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 10);
    t.sound.StopReceive();
    Deliver();
    tapped = {};
    EXPECT_EQ(capture.Held() + playback.Held(), 0u);
    EXPECT_EQ(capture.Waiting() + playback.Waiting(), 0u);
    EXPECT_EQ(t.sound.CaptureBuffersQueued + t.sound.PlaybackBuffersQueued, 0);
    EXPECT_FALSE(t.sound.ReceiveRunning || t.sound.TransmitRunning || t.sound.SwitchPending);
    EXPECT_FALSE(lines.high);
    EXPECT_TRUE(op.messages.empty());
}

}  // namespace
}  // namespace vestra::test
