#pragma once

#include <cstdint>

namespace vestra {

// Contrast control for pixel intensities 0..255: tracks the lowest and
// highest recent values (instant attack) and stretches that range to full
// scale; every `release` inputs the range narrows by one step at each end.
class AgcStage {
public:
    int32_t Process(int32_t v);

    int32_t low = 0;
    int32_t high = 255;
    int32_t count = 0;
    int32_t release = 10;  // inputs between two release steps
    int32_t scale = 255;
};

}  // namespace vestra
