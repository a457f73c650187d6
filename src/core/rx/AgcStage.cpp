/*
 * Stretches each pixel, clamped to 0..255, from its tracked low..high range out to 0..scale.
 */
#include "core/rx/AgcStage.h"

#include <algorithm>

namespace vestra {

int32_t AgcStage::Process(int32_t v)
{
    v = std::clamp(v, 0, 255);
    if (v > high) high = v;
    if (v < low) low = v;
    const int32_t range = std::max(high - low, 4);
    // With low 50, high 150 and scale 255, the factor is 65280 / 100 = 652, so v = 100 gives 652 *
    // 50 / 256 = 127.
    const int32_t o = std::clamp((scale * 256 / range) * (v - low) / 256, 0, 255);
    if (++count >= release) {
        if (low < high && low < 128) ++low;
        if (high > low) --high;
        count = 0;
    }
    return o;
}

}  // namespace vestra
