#pragma once

#include <cstdint>

namespace vestra {

// Automatic level of the amplitude modes (Feld Hell, CW, Duplo Hell): scales
// pixel intensities so that the recent signal peak paints full ink, whatever
// the input level. The peak follows a rise within a few pixels and decays
// over a few seconds; it never drops below a floor, so that a quiet input
// (noise, a gap between overs) is not stretched to black.
class AutoLevel {
public:
    // The intensity the peak is brought to: twice full ink, as a clean signal
    // shows at -12 dBFS without the automatic level, so that the thinnest
    // strokes (which the receive filters pass at about half height) still
    // reach mid-grey. Measured on Feld Hell text from 0 to -30 dBFS: with the
    // peak at full ink (255) the thin strokes fall below mid-grey from
    // -18 dBFS down; at 384 they still do at -30 dBFS; at 510 every cell reads.
    static constexpr float PeakTarget = 510;
    // Least peak, so at most 8 times the intensity: the pixel of a steady
    // carrier at -30 dBFS (4 steps of 8 bits), which this still paints full
    // black. Measured with Gaussian noise alone (deviation in 8-bit steps):
    // 3 steps paint a mean darkness of 2, 6 steps (-27 dBFS) 47, a light
    // grey; from about 8 steps on the noise's own peaks set the gain, as a
    // signal's would, and its mean darkens to mid-grey (149 at 12 steps).
    static constexpr float PeakFloor = 64;
    static constexpr float ReleaseSeconds = 3;

    // Pixels per second of the stream fed to Process; sets the release.
    void SetPixelRate(double pixelsPerSecond);
    // One pixel intensity (0 upward) in, scaled intensity out.
    int32_t Process(int32_t v) { return Scale(v, Track(v)); }
    // Two intensities of one instant (Duplo's two tones) on one gain, so
    // that their balance is kept.
    void ProcessPair(int32_t& a, int32_t& b)
    {
        const float level = Track(a > b ? a : b);
        a = Scale(a, level);
        b = Scale(b, level);
    }
    float Peak() const { return peak; }

private:
    float Track(int32_t v)
    {
        const float x = v > 0 ? static_cast<float>(v) : 0.0f;
        // Attack: half the way up per pixel, so a lone spike moves the gain
        // only partly; release: exponential decay.
        peak = x > peak ? peak + (x - peak) * 0.5f : peak * decay;
        return peak > PeakFloor ? peak : PeakFloor;
    }
    static int32_t Scale(int32_t v, float level)
    {
        return v > 0 ? static_cast<int32_t>(static_cast<float>(v) * (PeakTarget / level)) : 0;
    }

    float peak = 0;
    float decay = 1;
    double rate = 0;
};

}  // namespace vestra
