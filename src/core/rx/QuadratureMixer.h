#pragma once

#include "core/rx/ComplexFir.h"
#include "core/rx/Phasor.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vestra {

// Mixes a real half-rate signal (5512.5 samples per second) down to complex
// baseband around a tuned frequency and low-pass filters it with a filter
// read from a file chosen by bandwidth and computer-speed class.
class QuadratureMixer {
public:
    explicit QuadratureMixer(int bandwidth) : bandwidth(bandwidth) {}

    static constexpr float PhaseWrap = 100.53096491487338f;  // 32 pi

    // Resets the phase; the step uses 5512 as the sample rate.
    void SetFrequency(float f);
    // Changes the frequency without resetting the phase: small steps of the
    // frequency control leave no phase jump for the PSK and FM decisions.
    void Retune(float f);
    // One input sample; returns 8 times the baseband magnitude.
    int32_t Process(int32_t x);
    // n input samples at once (n <= BlockSize), as n Process calls; the
    // results of sample i are Magnitudes()[i], SineOuts()[i], CosineOuts()[i].
    static constexpr int BlockSize = ComplexFir::BlockSize;
    void ProcessBlock(const int32_t* x, int n);
    // ProcessBlock on two mixers with the same input (Duplo's two tones),
    // their filters run together.
    static void ProcessBlocks(QuadratureMixer& first, QuadratureMixer& second, const int32_t* x, int n);
    const int32_t* Magnitudes() const { return magnitudes.data(); }
    const int32_t* SineOuts() const { return sineOuts.data(); }
    const int32_t* CosineOuts() const { return cosineOuts.data(); }
    ComplexFir::LoadResult LoadFilter(const QString& programFolder, int computerSpeed, QString* path, QString* reason);

    int bandwidth;  // 105, 122, 245, 612 or 1102 Hz
    int32_t sineOut = 0;
    int32_t cosineOut = 0;
    int32_t magnitude = 0;
    float PhaseStep() const { return phaseStep; }
    float Phase() const { return phase; }
    const ComplexFir& Fir() const { return filter; }

private:
    // ProcessBlock after the filter.
    void Measure(int n);

    float phase = 0;  // radians, 0 to 32 pi
    float phaseStep = 0;
    StepTurns stepTurns;  // of phaseStep
    ComplexFir filter;
    std::array<int32_t, BlockSize> magnitudes{};
    std::array<int32_t, BlockSize> sineOuts{};
    std::array<int32_t, BlockSize> cosineOuts{};
};

// The input times an oscillator's sine and cosine from `phase` on, as a
// mixer forms them for its filter, and `phase` moved on n steps of `step`,
// wrapping at PhaseWrap.
void MixDown(float& phase, float step, const int32_t* x, int n, float* sines, float* cosines);

// magnitudes[i] = 8 sqrt(sines[i]^2 + cosines[i]^2) rounded down, held at
// INT32_MAX: the mixers' magnitudes of their integer outputs.
void MeasureMagnitudes(const int32_t* sines, const int32_t* cosines, int n, int32_t* magnitudes);

// ProgramFolder + "filters/" + bandwidth name + speed suffix; unknown values
// contribute nothing to the name.
QString FilterFileName(const QString& programFolder, int bandwidth, int computerSpeed);

}  // namespace vestra
