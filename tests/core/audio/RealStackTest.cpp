// Runs the PortAudio layer and the streaming state machine against a real
// sound server (started by with-pulseaudio.sh): what the terminal plays must
// come out of the sink byte for byte, and what is fed into the source must
// reach the receive chain unchanged and in order.
#include "core/audio/PortAudioDevice.h"
#include "support/AudioFakes.h"
#include "support/Fakes.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vestra::test {
namespace {

// Noise-like bytes, never 128 at either end, so silence around them trims off.
std::vector<uint8_t> Signal(uint32_t seed, size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    bytes.front() = 40;
    bytes.back() = 220;
    return bytes;
}

// Raw bytes of a recording or a capture, without the silence at either end.
template <typename Bytes>
std::vector<uint8_t> TrimSilence(const Bytes& raw)
{
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 128; });
    const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](uint8_t b) { return b != 128; }).base();
    return first < last ? std::vector<uint8_t>(first, last) : std::vector<uint8_t>{};
}

QStringList RawFormat()
{
    return {"--format=u8", "--rate=11025", "--channels=1", "--raw"};
}

class RealStack : public ::testing::Test {
public:
    RealStack()
    {
        t.settings.InSoundCard = -1;
        t.settings.OutSoundCard = -1;
        t.sound.streaming.receiveTap = [this](const uint8_t* bytes, int count, bool fromCapture) {
            if (fromCapture) captured.insert(captured.end(), bytes, bytes + count);
        };
    }

    FakeOperator op;
    PortAudioDevice capture{PortAudioDevice::Direction::Capture};
    PortAudioDevice playback{PortAudioDevice::Direction::Playback};
    Terminal t{TerminalPorts{&op, nullptr, nullptr, &capture, &playback}};
    std::vector<uint8_t> captured;
};

TEST_F(RealStack, DevicesAreListed)
{
    EXPECT_GE(capture.DeviceCount(), 1);
    EXPECT_GE(playback.DeviceCount(), 1);
    EXPECT_TRUE(t.sound.ListPlaybackDevices().endsWith("\r\n"));
}

// Typed text through the real transmit chain. Frequency shift keying keeps
// a carrier on between and after the letters, so no end of the transmission
// hides in the silence trimmed off the recording.
TEST_F(RealStack, WholeTransmissionLeavesTheSinkByteForByte)
{
    const QByteArray text = "CQ DE VESTRA";
    Terminal reference;
    reference.modes.OperatingMode = t.modes.OperatingMode = ModeFsk245;
    reference.transmitter.SendString(text, false);
    std::vector<uint8_t> sent, character;
    while (reference.transmitter.ProduceTransmitBuffer(character))
        sent.insert(sent.end(), character.begin(), character.end());
    ASSERT_GT(sent.size(), 11025u);
    ASSERT_TRUE(sent.front() != 128 && sent.back() != 128);

    QProcess recorder;
    recorder.start("parec", QStringList{"--device=vestra_tx.monitor", "--latency-msec=20"} + RawFormat());
    ASSERT_TRUE(recorder.waitForStarted());
    Pause(500);

    bool wasRunning = false;
    t.transmitter.SendString(text, false);
    ASSERT_TRUE(WaitUntil(
        [&] {
            wasRunning |= t.sound.TransmitRunning;
            return wasRunning && !t.sound.TransmitRunning;
        },
        30000));
    EXPECT_FALSE(playback.Converting());
    Pause(500);
    recorder.terminate();
    recorder.waitForFinished();
    EXPECT_TRUE(op.messages.empty());

    const std::vector<uint8_t> heard = TrimSilence(recorder.readAllStandardOutput());
    ASSERT_EQ(heard.size(), sent.size());
    EXPECT_TRUE(heard == sent);
}

// How receive runs while a known signal is fed into the source.
struct CaptureCase {
    const char* name;
    int blockLenMultipler;
    int busyMs;       // the GUI thread away this long once the signal arrives
    bool converting;  // the device opened in its own format
};

void PrintTo(const CaptureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The smallest buffers, ten of them queued, hold 0.23 s: a GUI thread away
// for longer (a repaint, a dialog opening) must not cost received audio.
const CaptureCase captureCases[] = {
    {"DefaultBuffers", 3, 0, false},
    {"SmallestBuffersAndABusyWindow", 1, 700, false},
    {"ConvertedSmallestBuffersAndABusyWindow", 1, 700, true},
};

class CapturedSignal : public RealStack, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CapturedSignal, ReachesTheReceiveChainWholeAndInOrder)
{
    t.settings.BlockLenMultipler = GetParam().blockLenMultipler;
    capture.forceConversion = GetParam().converting;
    t.sound.StartReceive();
    ASSERT_TRUE(WaitUntil([&] { return t.sound.ReceiveRunning; }, 5000));
    EXPECT_EQ(capture.Converting(), GetParam().converting);
    Pause(300);

    const std::vector<uint8_t> fed = Signal(99, 11025 * 3);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(reinterpret_cast<const char*>(fed.data()), static_cast<qint64>(fed.size()));
    file.close();
    QProcess player;
    player.setStandardInputFile(file.fileName());
    player.start("pacat", QStringList{"--playback", "--device=vestra_rx"} + RawFormat());
    ASSERT_TRUE(player.waitForStarted());
    if (GetParam().busyMs > 0) {
        ASSERT_TRUE(WaitUntil(
            [&] { return std::any_of(captured.begin(), captured.end(), [](uint8_t b) { return b != 128; }); }, 10000));
        QThread::msleep(GetParam().busyMs);
    }
    ASSERT_TRUE(WaitUntil([&] { return player.state() == QProcess::NotRunning; }, 20000));
    Pause(1500);

    t.sound.StopReceive();
    ASSERT_TRUE(WaitUntil([&] { return !t.sound.ReceiveRunning; }, 5000));
    EXPECT_EQ(t.sound.CaptureBuffersQueued, 0);
    EXPECT_TRUE(op.messages.empty());

    if (GetParam().converting) {
        // Resampled, the signal is no longer the same byte for byte, but a
        // lost piece still shortens it.
        EXPECT_NEAR(static_cast<double>(TrimSilence(captured).size()), static_cast<double>(fed.size()), 200);
        return;
    }
    const auto at = std::search(captured.begin(), captured.end(), fed.begin(), fed.end());
    ASSERT_NE(at, captured.end()) << "the fed signal did not arrive whole and in order: "
                                  << TrimSilence(captured).size() << " of " << fed.size() << " bytes";
    EXPECT_TRUE(std::all_of(captured.begin(), at, [](uint8_t b) { return b == 128; }));
    EXPECT_TRUE(std::all_of(at + static_cast<long>(fed.size()), captured.end(), [](uint8_t b) { return b == 128; }));
}

INSTANTIATE_TEST_SUITE_P(Receive, CapturedSignal, ::testing::ValuesIn(captureCases),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
