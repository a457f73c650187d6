/*
 * Converts between the terminal's unsigned 8-bit mono samples at 11025 per second and a device's
 * interleaved 16-bit frames at the device rate, using one mono libsoxr resampler. Capture pushes
 * device data in through FromDevice in blocks of up to Chunk frames. Playback pulls: ToDevice asks
 * soxr for output, and soxr calls Supply, which calls the pull function that ToDevice has set for
 * that one call.
 */
#include "core/audio/FormatConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

constexpr int Chunk = 1024;

uint8_t ToUnsigned8(float x)
{
    // -1.0 maps to 0, 0 to 128, and +1.0 to 256, clamped to 255.
    return static_cast<uint8_t>(std::clamp(std::lround(x * 128.0f + 128.0f), 0L, 255L));
}

}  // namespace

FormatConverter::FormatConverter(double deviceRate, int channels, bool capture)
    : deviceRate(deviceRate), channels(channels)
{
    const double in = capture ? deviceRate : TerminalRate;
    const double out = capture ? TerminalRate : deviceRate;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    resampler = soxr_create(in, out, 1, nullptr, nullptr, &quality, nullptr);
    mono.resize(Chunk);
    // Sized for one chunk at the larger rate ratio plus slack. For 48000 Hz that is 1024 × 48000 /
    // 11025 = 4458, plus 16.
    resampled.resize(static_cast<size_t>(Chunk * std::max(in, out) / std::min(in, out)) + 16);
    pulled.resize(Chunk);
    if (!capture)
        soxr_set_input_fn(resampler, reinterpret_cast<soxr_input_fn_t>(&FormatConverter::Supply), this, Chunk);
}

FormatConverter::~FormatConverter()
{
    soxr_delete(resampler);
}

void FormatConverter::FromDevice(const int16_t* in, int frames, std::vector<uint8_t>& out)
{
    while (frames > 0) {
        const int n = std::min(frames, Chunk);
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += in[i * channels + c];
            // The channels are averaged and scaled to the range -1 to 1.
            mono[i] = sum / (32768.0f * channels);
        }
        size_t used = 0, made = 0;
        soxr_process(resampler, mono.data(), n, &used, resampled.data(), resampled.size(), &made);
        for (size_t i = 0; i < made; ++i) out.push_back(ToUnsigned8(resampled[i]));
        in += n * channels;
        frames -= n;
    }
}

size_t FormatConverter::Supply(void* self, const float** data, size_t requested)
{
    auto* me = static_cast<FormatConverter*>(self);
    // Requests are capped at Chunk because mono and pulled hold only Chunk samples.
    const int n = static_cast<int>(std::min<size_t>(requested, Chunk));
    (*me->pull)(me->pulled.data(), n);
    // This is the inverse of ToUnsigned8: 128 becomes 0.0, and 0 becomes -1.0.
    for (int i = 0; i < n; ++i) me->mono[i] = (me->pulled[i] - 128) / 128.0f;
    *data = me->mono.data();
    return n;
}

void FormatConverter::ToDevice(int16_t* out, int frames, const std::function<void(uint8_t*, int)>& supply)
{
    // pull points at the caller's function only during this call. Supply must not run at any other
    // time.
    pull = &supply;
    while (frames > 0) {
        const size_t want = std::min<size_t>(frames, resampled.size());
        const size_t made = soxr_output(resampler, resampled.data(), want);
        for (size_t i = 0; i < made; ++i) {
            const auto s = static_cast<int16_t>(std::clamp(std::lround(resampled[i] * 32767.0f), -32768L, 32767L));
            for (int c = 0; c < channels; ++c) *out++ = s;
        }
        frames -= static_cast<int>(made);
        // When soxr produces nothing the loop stops, and the remaining frames are filled with
        // silence below.
        if (made == 0) break;
    }
    std::fill(out, out + frames * channels, int16_t{0});
    pull = nullptr;
}

double FormatConverter::DelaySamples() const
{
    // soxr counts its delay in output samples.
    return soxr_delay(resampler) * TerminalRate / deviceRate;
}

}  // namespace vestra
