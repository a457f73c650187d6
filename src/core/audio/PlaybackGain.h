#pragma once

#include <cstdint>

namespace vestra {

// Scales unsigned 8-bit samples (128 silence) by an output volume: the low
// 16 bits, 0xFFFF leaving them as they are; the output is mono, so the high
// (right channel) half is not used.
void ApplyPlaybackVolume(uint8_t* samples, int count, uint32_t volume);

}  // namespace vestra
