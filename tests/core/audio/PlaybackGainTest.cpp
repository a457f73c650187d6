#include "core/audio/PlaybackGain.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestra {
namespace {

// Each sample's distance from 128 is scaled by the low 16 bits / 0xFFFF,
// rounded to the nearest: 127 × 0x8000 / 0xFFFF = 63.501 → 64, 1 × 0x4000 / 0xFFFF = 0.25 → 0.
TEST(PlaybackGain, ScalesAboutSilenceByTheLowHalf)
{
    const std::vector<uint8_t> in = {0, 1, 64, 127, 128, 129, 192, 255};
    const struct {
        uint32_t volume;
        std::vector<uint8_t> out;
    } cases[] = {
        {0xFFFFFFFFu, in},
        {0x0000FFFFu, in},  // the right channel's half is not used
        {0x80008000u, {64, 64, 96, 127, 128, 129, 160, 192}},
        {0xFFFF4000u, {96, 96, 112, 128, 128, 128, 144, 160}},
        {0xFFFF0000u, std::vector<uint8_t>(in.size(), 128)},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> samples = in;
        ApplyPlaybackVolume(samples.data(), static_cast<int>(samples.size()), c.volume);
        EXPECT_EQ(samples, c.out) << std::hex << c.volume;
    }
}

}  // namespace
}  // namespace vestra
