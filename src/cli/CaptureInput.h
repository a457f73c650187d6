#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct sf_private_tag;
struct soxr;

namespace vestra::cli {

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
    std::optional<QString> Open(const QString& path);
    // The next converted samples (at most a few thousand); an empty block
    // means the recording has ended. Returns a problem on a read error.
    std::optional<QString> Next(std::vector<uint8_t>& block);

private:
    QString path;
    sf_private_tag* file = nullptr;
    soxr* resampler = nullptr;
    int channels = 0;
    bool ended = false;
    bool flushed = false;
    std::vector<float> frames;
    std::vector<float> mono;
    std::vector<float> resampled;
};

}  // namespace vestra::cli
