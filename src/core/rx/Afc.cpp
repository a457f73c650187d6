#include "core/rx/Afc.h"

#include "core/rx/ComplexFir.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vestra {

namespace {

constexpr double HalfRate = 5512.5;

double HzOfStep(double re, double im)
{
    return std::atan2(im, re) * HalfRate / (2 * std::numbers::pi);
}

}  // namespace

void FrequencyTracker::Start(Kind k, float frequency, const ComplexFir& filter, float shiftHz)
{
    kind = k;
    estimate = frequency;
    shift = shiftHz;
    const double mid = 2 * std::numbers::pi * (shiftHz / 2) / HalfRate;
    midCos = std::cos(mid);
    midSin = std::sin(mid);
    // A tone at the tuning passes with power (A G / 2)^2 of its input power
    // A^2 / 2; white noise of power s^2 passes as s^2 times the sum of the
    // squared taps. Relative to the tone, noise's share is 2 sum(h^2) / G^2.
    double gain = 0, squares = 0;
    for (int i = 0; i < filter.Taps(); ++i) {
        gain += filter.Coefficient(i);
        squares += double(filter.Coefficient(i)) * filter.Coefficient(i);
    }
    noiseShare = gain != 0 ? 2 * squares / (gain * gain) : 1;
    toneGain = gain;
    ClearSums();
}

void FrequencyTracker::ClearSums()
{
    sumRe = sumIm = upperRe = upperIm = 0;
    passPower = inputPower = 0;
    samples = 0;
}

bool FrequencyTracker::Update(float current, float* frequency)
{
    double offset = 0;
    double weight = 0;
    if (inputPower > 0 && toneGain != 0) {
        // Share of the input power in the passband, as a tone at the tuning
        // would show it (1), against what noise shows (noiseShare).
        const double share = 2 * passPower / (toneGain * toneGain * inputPower);
        weight = std::clamp((share / noiseShare - 4) / 4, 0.0, 1.0);
        switch (kind) {
            case Kind::Energy:
                offset = HzOfStep(sumRe, sumIm);
                break;
            case Kind::Carrier:
                offset = HzOfStep(sumRe, sumIm) / 2;
                break;
            case Kind::TonePair: {
                const double lower = std::hypot(sumRe, sumIm);
                const double upper = std::hypot(upperRe, upperIm);
                if (lower + upper > 0)
                    offset = (lower * HzOfStep(sumRe, sumIm) + upper * (HzOfStep(upperRe, upperIm) - shift)) /
                             (lower + upper);
                break;
            }
        }
    }
    ClearSums();
    estimate += LoopGain * weight * ((current + offset) - estimate);
    const double move = estimate - current;
    if (std::abs(move) <= DeadbandHz) return false;
    *frequency = static_cast<float>(std::round(current + std::clamp(move, -double(MaxStepHz), double(MaxStepHz))));
    return *frequency != current;
}

}  // namespace vestra
