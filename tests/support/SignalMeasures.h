#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vestra::test {

constexpr double SampleRate = 11025;

// Power of the tone at `frequency` in samples [begin, end) (Goertzel).
inline double TonePower(const std::vector<uint8_t>& s, size_t begin, size_t end, double frequency)
{
    const double w = 2 * std::numbers::pi * frequency / SampleRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t k = begin; k < end; ++k) {
        const double s0 = (s[k] - 128.0) + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(end - begin);
    return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / (n * n);
}

// Frequency with the most power between low and high, in 0.5 Hz steps.
inline double PeakFrequency(const std::vector<uint8_t>& s, size_t begin, size_t end, double low, double high)
{
    double best = low, bestPower = -1;
    for (double f = low; f <= high; f += 0.5) {
        const double p = TonePower(s, begin, end, f);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

inline int PeakDeviation(const std::vector<uint8_t>& s, size_t begin, size_t end)
{
    int peak = 0;
    for (size_t k = begin; k < end; ++k) peak = std::max(peak, std::abs(static_cast<int>(s[k]) - 128));
    return peak;
}

}  // namespace vestra::test
