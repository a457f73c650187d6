#include "core/rx/QuadratureMixer.h"

#include "core/rx/Saturate.h"
#include "core/rx/UpperVectorState.h"
#include "core/rx/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vestra {

void QuadratureMixer::SetFrequency(float f)
{
    phase = 0;
    Retune(f);
}

void QuadratureMixer::Retune(float f)
{
    phaseStep = static_cast<float>(2.0L * std::numbers::pi_v<long double> * f / 5512.0L);
    stepTurns = TurnsOf(phaseStep);
}

int32_t QuadratureMixer::Process(int32_t x)
{
    ProcessBlock(&x, 1);
    return magnitude;
}

namespace {

// One mixer's oscillator and its products in MixBody.
struct MixTarget {
    Rotation start;
    float phase;
    float step;
    float* sines;
    float* cosines;
};

MixTarget TargetOf(float phase, float step, const StepTurns& turns, float* sines, float* cosines)
{
    return {StartRotation(phase, turns), phase, step, sines, cosines};
}

inline void StepPhase(float& phase, float step)
{
    phase += step;
    if (phase > QuadratureMixer::PhaseWrap) phase -= QuadratureMixer::PhaseWrap;
}

// For each mixer: the input times the oscillator's sine and cosine, in
// single precision as the filter takes them, and the phase accumulator n
// steps on. Each accumulator step waits for the one before (an add's
// latency per sample); in the same loop as the rotations, with every
// mixer's steps side by side, they run beside the vector work instead of
// after it.
template <int Count>
[[gnu::always_inline]] inline void MixBody(MixTarget* targets, const int32_t* x, int n)
{
    constexpr int Ways = Rotation::Ways;
    using Floats = float __attribute__((vector_size(Ways * sizeof(float))));
    using UnalignedFloats = float __attribute__((vector_size(Ways * sizeof(float)), aligned(4), may_alias));
    using UnalignedInts = int32_t __attribute__((vector_size(Ways * sizeof(int32_t)), aligned(4), may_alias));
    Rotation::Doubles re[Count], im[Count];
    float phases[Count];
    for (int c = 0; c < Count; ++c) {
        re[c] = targets[c].start.re;
        im[c] = targets[c].start.im;
        phases[c] = targets[c].phase;
    }
    int i = 0;
    for (; i + Ways <= n; i += Ways) {
        const Floats v = __builtin_convertvector(*reinterpret_cast<const UnalignedInts*>(x + i), Floats);
        for (int c = 0; c < Count; ++c) {
            const MixTarget& t = targets[c];
            *reinterpret_cast<UnalignedFloats*>(t.cosines + i) = __builtin_convertvector(re[c], Floats) * v;
            *reinterpret_cast<UnalignedFloats*>(t.sines + i) = __builtin_convertvector(im[c], Floats) * v;
            const Rotation::Doubles next = re[c] * t.start.stepRe - im[c] * t.start.stepIm;
            im[c] = re[c] * t.start.stepIm + im[c] * t.start.stepRe;
            re[c] = next;
        }
        for (int k = 0; k < Ways; ++k)
            for (int c = 0; c < Count; ++c) StepPhase(phases[c], targets[c].step);
    }
    for (int k = 0; i < n; ++i, ++k) {
        const auto v = static_cast<float>(x[i]);
        for (int c = 0; c < Count; ++c) {
            targets[c].cosines[i] = static_cast<float>(re[c][k]) * v;
            targets[c].sines[i] = static_cast<float>(im[c][k]) * v;
            StepPhase(phases[c], targets[c].step);
        }
    }
    for (int c = 0; c < Count; ++c) targets[c].phase = phases[c];
}

VESTRA_VECTOR_CLONES void MixOne(MixTarget* target, const int32_t* x, int n)
{
    MixBody<1>(target, x, n);
}

// Duplo's two tones on the same input.
VESTRA_VECTOR_CLONES void MixTwo(MixTarget* targets, const int32_t* x, int n)
{
    MixBody<2>(targets, x, n);
}

VESTRA_VECTOR_CLONES void Truncate(const float* a, const float* b, int n, int32_t* sineOuts, int32_t* cosineOuts)
{
    for (int i = 0; i < n; ++i) {
        sineOuts[i] = SaturateToInt32(a[i]);
        cosineOuts[i] = SaturateToInt32(b[i]);
    }
}

// Whether all outputs lie within +-QuickRootBound.
constexpr int32_t QuickRootBound = 1 << 19;

VESTRA_VECTOR_CLONES bool WithinQuickRoot(const int32_t* sines, const int32_t* cosines, int n)
{
    int32_t low = 0, high = 0;
    for (int i = 0; i < n; ++i) {
        low = std::min({low, sines[i], cosines[i]});
        high = std::max({high, sines[i], cosines[i]});
    }
    return low > -QuickRootBound && high < QuickRootBound;
}

// Squares in double: a strong signal on the PSK inputs (scaled by 255)
// would overflow a 32-bit sum, two saturated outputs a 64-bit one. The root
// of a sum of squares is never NaN or negative: only the top of the range
// needs holding.
VESTRA_VECTOR_CLONES void ExactMagnitudes(const int32_t* sines, const int32_t* cosines, int n, int32_t* magnitudes)
{
    for (int i = 0; i < n; ++i) {
        const double power = double(sines[i]) * sines[i] + double(cosines[i]) * cosines[i];
        const double m = 8.0 * std::sqrt(power);
        magnitudes[i] = static_cast<int32_t>(m < 2147483647.0 ? m : 2147483647.0);
    }
}

// The same for outputs within +-QuickRootBound, without the slow double
// root. The result is the integer root k of q = 64 (s^2 + c^2) (below 2^26
// the double root rounds too finely to cross an integer). The float root of
// q is k or k + 1: never below, as a float holds k and the root of the
// float nearest k^2 gives k back; within one, as q < 2^45. The square,
// exact in double, settles which.
VESTRA_VECTOR_CLONES void QuickMagnitudes(const int32_t* sines, const int32_t* cosines, int n, int32_t* magnitudes)
{
    for (int i = 0; i < n; ++i) {
        const double q = 64.0 * (double(sines[i]) * sines[i] + double(cosines[i]) * cosines[i]);
        const auto k = static_cast<int32_t>(std::sqrt(static_cast<float>(q)));
        const double d = k;
        magnitudes[i] = d * d > q ? k - 1 : k;
    }
}

void MixDown(float& phase, float step, const StepTurns& turns, const int32_t* x, int n, float* sines, float* cosines)
{
    MixTarget target = TargetOf(phase, step, turns, sines, cosines);
    ClearUpperVectorState();
    MixOne(&target, x, n);
    phase = target.phase;
}

}  // namespace

void MeasureMagnitudes(const int32_t* sines, const int32_t* cosines, int n, int32_t* magnitudes)
{
    if (WithinQuickRoot(sines, cosines, n))
        QuickMagnitudes(sines, cosines, n, magnitudes);
    else
        ExactMagnitudes(sines, cosines, n, magnitudes);
}

void MixDown(float& phase, float step, const int32_t* x, int n, float* sines, float* cosines)
{
    MixDown(phase, step, TurnsOf(step), x, n, sines, cosines);
}

void QuadratureMixer::Measure(int n)
{
    Truncate(filter.BlockOutA(), filter.BlockOutB(), n, sineOuts.data(), cosineOuts.data());
    MeasureMagnitudes(sineOuts.data(), cosineOuts.data(), n, magnitudes.data());
    sineOut = sineOuts[n - 1];
    cosineOut = cosineOuts[n - 1];
    magnitude = magnitudes[n - 1];
}

void QuadratureMixer::ProcessBlock(const int32_t* x, int n)
{
    if (n <= 0) return;
    if (n > BlockSize) n = BlockSize;
    // The products go straight to the filter's inputs.
    const ComplexFir::Inputs in = filter.BlockInputs();
    MixDown(phase, phaseStep, stepTurns, x, n, in.a, in.b);
    filter.FilterInputs(n);
    Measure(n);
}

void QuadratureMixer::ProcessBlocks(QuadratureMixer& first, QuadratureMixer& second, const int32_t* x, int n)
{
    if (n <= 0) return;
    if (n > BlockSize) n = BlockSize;
    const ComplexFir::Inputs in1 = first.filter.BlockInputs(), in2 = second.filter.BlockInputs();
    MixTarget targets[] = {TargetOf(first.phase, first.phaseStep, first.stepTurns, in1.a, in1.b),
                           TargetOf(second.phase, second.phaseStep, second.stepTurns, in2.a, in2.b)};
    ClearUpperVectorState();
    MixTwo(targets, x, n);
    first.phase = targets[0].phase;
    second.phase = targets[1].phase;
    ComplexFir::FilterInputs(first.filter, second.filter, n);
    first.Measure(n);
    second.Measure(n);
}

ComplexFir::LoadResult QuadratureMixer::LoadFilter(const QString& programFolder, int computerSpeed, QString* path,
                                                   QString* reason)
{
    *path = FilterFileName(programFolder, bandwidth, computerSpeed);
    return filter.Load(*path, reason);
}

QString FilterFileName(const QString& programFolder, int bandwidth, int computerSpeed)
{
    QString name = programFolder + QStringLiteral("filters/");
    switch (bandwidth) {
        case 105:
            name += QStringLiteral("105HZ");
            break;
        case 122:
            name += QStringLiteral("122HZ");
            break;
        case 245:
            name += QStringLiteral("245HZ");
            break;
        case 612:
            name += QStringLiteral("612HZ");
            break;
        case 1102:
            name += QStringLiteral("1102HZ");
            break;
        default:
            break;
    }
    switch (computerSpeed) {
        case 0:
            name += QStringLiteral("_486.fir");
            break;
        case 1:
            name += QStringLiteral("_pentium100.fir");
            break;
        case 2:
            name += QStringLiteral("_pentium200.fir");
            break;
        default:
            break;
    }
    return name;
}

}  // namespace vestra
