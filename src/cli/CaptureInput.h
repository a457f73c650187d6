#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct sf_private_tag;
struct soxr;

namespace vestra::cli {

// Which channels of a multi-channel file make the signal. Left and right
// are the first two channels (a mono file has only its one); Mix is their
// mean. Auto takes the mix unless the channels cancel in it (a right channel
// that is the inverted left, a stereo microphone of opposite polarity): when
// the mix keeps less than a third of the stronger channel's power so far,
// the stronger channel alone is used.
enum class ChannelChoice { Auto, Left, Right, Mix };

// A WAV file (or "-", standard input) read a block at a time and converted
// to the capture format: mono, 11025 samples per second, unsigned 8 bit.
// Memory stays the same whatever the length of the recording or the length
// its header claims.
class CaptureInput {
public:
    static constexpr int LowestRate = 2000;
    static constexpr int HighestRate = 1000000;

    CaptureInput() = default;
    ~CaptureInput();
    CaptureInput(const CaptureInput&) = delete;
    CaptureInput& operator=(const CaptureInput&) = delete;

    // Opens the input; returns the problem when it cannot be decoded.
    std::optional<QString> Open(const QString& path, ChannelChoice choice = ChannelChoice::Auto);
    // The next converted samples (at most a few thousand); an empty block
    // means the recording has ended. Returns a problem on a read error.
    std::optional<QString> Next(std::vector<uint8_t>& block);

private:
    // The block's signal, one value a frame: the read frames themselves for
    // a mono file, else `mono`.
    const float* MixToMono(size_t count);

    QString path;
    ChannelChoice choice = ChannelChoice::Auto;
    std::vector<double> channelPower;  // since the start, for the Auto choice
    double mixPower = 0;
    sf_private_tag* file = nullptr;
    soxr* resampler = nullptr;
    int channels = 0;
    bool rawBytes = false;  // 8-bit unsigned mono at the capture rate: read as it is
    bool ended = false;
    bool flushed = false;
    std::vector<float> frames;
    std::vector<float> mono;
    std::vector<float> resampled;
};

}  // namespace vestra::cli
