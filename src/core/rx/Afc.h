#pragma once

#include <cstdint>

namespace vestra {

class ComplexFir;

// Automatic frequency control: measures, from a mixer's filtered baseband,
// how far the received signal lies from the tuned frequency, and turns that
// into a smooth correction of the tuning.
//
// The measurement is the energy-weighted phase step between consecutive
// baseband samples (their lag-one product), which points at the centre of
// the energy in the filter's passband:
//   - Energy (Feld Hell, CW): the keyed carrier.
//   - Carrier (PSK Hell): the product is squared first, so the carrier's
//     phase reversals drop out.
//   - TonePair (FM Hell): every sample counts for the tone it lies nearer
//     (the ink tone at the tuned frequency, the other one a shift above), and
//     each tone's offset from its place is weighted by its energy, so the
//     share of ink does not pull the estimate.
// Noise alone spreads evenly over the passband: it carries no direction, but
// its random estimates would add up to a wander. So each estimate is
// weighted by how much of the input's power lies in the passband compared
// with what white noise puts there: none below 4 times that share, full from
// 8 times on (a signal about 0 dB above the noise in 2500 Hz).
class FrequencyTracker {
public:
    enum class Kind { Energy, Carrier, TonePair };

    static constexpr int UpdateSamples = 551;  // half-rate samples between estimates, 0.1 s
    static constexpr float LoopGain = 0.5f;    // share of an estimate taken at once
    static constexpr float MaxStepHz = 3;      // largest move per update: 30 Hz per second
    static constexpr float DeadbandHz = 0.75f;  // the tuning moves only by more than this

    // Starts following around `frequency` with the given mixer filter (its
    // coefficients give the share of white noise it passes); `shiftHz` is
    // the tone spacing of TonePair.
    void Start(Kind kind, float frequency, const ComplexFir& filter, float shiftHz = 0);

    // One half-rate sample: the input x (the mixer's input, 128 removed) and
    // the mixer's filter outputs (sine branch a, cosine branch b).
    void Add(float x, float a, float b)
    {
        // Baseband z = b - j a turns at +offset for a signal above the tuning.
        const double re = b, im = -a;
        const double pr = re * lastRe + im * lastIm;
        const double pi = im * lastRe - re * lastIm;
        lastRe = re;
        lastIm = im;
        passPower += re * re + im * im;
        inputPower += static_cast<double>(x) * x;
        switch (kind) {
            case Kind::Energy:
                sumRe += pr;
                sumIm += pi;
                break;
            case Kind::Carrier:
                sumRe += pr * pr - pi * pi;
                sumIm += 2 * pr * pi;
                break;
            case Kind::TonePair:
                // Above the middle of the two tones when the step, turned back
                // by the middle's step, still turns forward.
                if (pi * midCos - pr * midSin > 0) {
                    upperRe += pr;
                    upperIm += pi;
                } else {
                    sumRe += pr;
                    sumIm += pi;
                }
                break;
        }
        ++samples;
    }

    // After UpdateSamples samples: true when the tuning should move, to
    // *frequency (whole hertz). `current` is the tuning in force.
    bool Due() const { return samples >= UpdateSamples; }
    bool Update(float current, float* frequency);

    // The smoothed estimate of the signal's frequency, Hz.
    double Estimate() const { return estimate; }

private:
    void ClearSums();

    Kind kind = Kind::Energy;
    double estimate = 0;
    double shift = 0;
    double midCos = 1, midSin = 0;
    double noiseShare = 1;  // share of white noise's power in the passband, relative to a tone's
    double toneGain = 0;    // the filter's gain at the tuning
    double lastRe = 0, lastIm = 0;
    double sumRe = 0, sumIm = 0;      // lower tone, or the whole signal
    double upperRe = 0, upperIm = 0;  // upper tone of TonePair
    double passPower = 0, inputPower = 0;
    int samples = 0;
};

}  // namespace vestra
