/*
 * Checks FormatConverter in both directions. The outgoing converter pulls 8-bit terminal samples
 * at 11025 Hz through a callback and fills 16-bit frames at the card's rate and channel count. The
 * incoming converter turns those frames back into bytes. Every channel must carry the same value,
 * and after the delay is found by least absolute error, the returned tone may differ by at most 3
 * from what was sent.
 */
#include "core/audio/FormatConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vestra {
namespace {

// A sine sampled at 11025 Hz around 128; amplitude 100 keeps it within 28–228.
std::vector<uint8_t> Tone(double hz, int amplitude, int count)
{
    std::vector<uint8_t> bytes(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(std::lround(128 + amplitude * std::sin(2 * std::numbers::pi * hz * i / 11025)));
    return bytes;
}

// A card that only runs at its own rate and channel count: the terminal's
// samples go out and come back through it nearly unchanged, only delayed.
TEST(FormatConverter, RoundTripThroughADeviceFormat)
{
    const struct {
        double rate;
        int channels;
    } cards[] = {{48000, 2}, {44100, 1}, {8000, 2}};
    for (const auto& card : cards) {
        const std::vector<uint8_t> sent = Tone(700, 100, 11025);
        FormatConverter out(card.rate, card.channels, false);
        FormatConverter in(card.rate, card.channels, true);
        size_t taken = 0;
        const std::function<void(uint8_t*, int)> pull = [&](uint8_t* b, int n) {
            // Once the tone is used up, the pull supplies silence (128).
            for (int i = 0; i < n; ++i, ++taken) b[i] = taken < sent.size() ? sent[taken] : 128;
        };
        std::vector<uint8_t> back;
        std::vector<int16_t> device(512 * card.channels);
        // For example, 48000 × 1.5 / 512 ≈ 140.6, which gives 141 blocks: about 1.5 s of device
        // time, enough for the one-second tone plus the delay.
        for (int block = 0; block < card.rate * 1.5 / 512; ++block) {
            out.ToDevice(device.data(), 512, pull);
            for (int f = 0; f < 512; ++f)
                for (int c = 1; c < card.channels; ++c)
                    ASSERT_EQ(device[f * card.channels + c], device[f * card.channels]);
            in.FromDevice(device.data(), 512, back);
        }
        // Find the delay, then compare the middle of the tone.
        int best = 0;
        long bestError = -1;
        // Lags 0–399 are tried on samples 2000–2999, and the lag with the smallest summed error
        // wins.
        for (int lag = 0; lag < 400; ++lag) {
            long error = 0;
            for (int i = 2000; i < 3000; ++i) error += std::abs(back[i + lag] - sent[i]);
            if (bestError < 0 || error < bestError) bestError = error, best = lag;
        }
        int worst = 0;
        // Samples near either end of the tone are left out of the worst-case check.
        for (int i = 1000; i < 10000; ++i) worst = std::max(worst, std::abs(back[i + best] - sent[i]));
        EXPECT_LE(worst, 3) << card.rate << " Hz, " << card.channels << " channels";
    }
}

}  // namespace
}  // namespace vestra
