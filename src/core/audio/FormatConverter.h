#pragma once

#include <cstdint>
#include <functional>
#include <vector>

typedef struct soxr* soxr_t;

namespace vestra {

// Between the terminal's format (unsigned 8-bit mono, 11025 per second) and a
// device's own (16-bit signed, interleaved channels, its rate). The rate is
// changed with libsoxr; capture mixes the channels down, playback copies the
// mono signal to each.
class FormatConverter {
public:
    static constexpr double TerminalRate = 11025;
    FormatConverter(double deviceRate, int channels, bool capture);
    ~FormatConverter();
    FormatConverter(const FormatConverter&) = delete;
    FormatConverter& operator=(const FormatConverter&) = delete;

    // Capture: appends the terminal samples of `frames` device frames.
    void FromDevice(const int16_t* in, int frames, std::vector<uint8_t>& out);
    // Playback: fills `frames` device frames; `pull` supplies terminal samples
    // (silence when there is nothing to play).
    void ToDevice(int16_t* out, int frames, const std::function<void(uint8_t*, int)>& pull);
    // Samples still inside the resampler, counted at the terminal's rate.
    double DelaySamples() const;

private:
    static size_t Supply(void* self, const float** data, size_t requested);

    double deviceRate;
    int channels;
    soxr_t resampler = nullptr;
    std::vector<float> mono;
    std::vector<float> resampled;
    std::vector<uint8_t> pulled;
    const std::function<void(uint8_t*, int)>* pull = nullptr;
};

}  // namespace vestra
