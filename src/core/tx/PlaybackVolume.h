#pragma once

#include <cstdint>

namespace vestra {

// The output volume of the playback device, as the "$P<n>" macro sets it:
// left channel in the low 16 bits, right channel in the high 16 bits.
class PlaybackVolume {
public:
    virtual ~PlaybackVolume() = default;
    virtual void SetPlaybackVolume(uint32_t volume) = 0;
};

}  // namespace vestra
