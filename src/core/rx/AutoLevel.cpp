/*
 * Sets the per-pixel decay so that the peak falls to 1/e over ReleaseSeconds; a repeated or
 * non-positive rate changes nothing.
 */
#include "core/rx/AutoLevel.h"

#include <cmath>

namespace vestra {

void AutoLevel::SetPixelRate(double pixelsPerSecond)
{
    if (pixelsPerSecond == rate || pixelsPerSecond <= 0) return;
    rate = pixelsPerSecond;
    decay = static_cast<float>(std::exp(-1.0 / (ReleaseSeconds * pixelsPerSecond)));
}

}  // namespace vestra
