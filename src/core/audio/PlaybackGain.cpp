#include "core/audio/PlaybackGain.h"

namespace vestra {

void ApplyPlaybackVolume(uint8_t* samples, int count, uint32_t volume)
{
    constexpr int Full = 0xFFFF;
    const int gain = static_cast<int>(volume & Full);
    if (gain == Full) return;
    for (int i = 0; i < count; ++i) {
        const int scaled = (samples[i] - 128) * gain;
        // Rounded half away from zero, so the result is symmetric about 128.
        const int rounded = scaled >= 0 ? (scaled + Full / 2) / Full : -((-scaled + Full / 2) / Full);
        samples[i] = static_cast<uint8_t>(128 + rounded);
    }
}

}  // namespace vestra
