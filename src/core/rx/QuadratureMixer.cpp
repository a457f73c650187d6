#include "core/rx/QuadratureMixer.h"

#include "core/rx/Saturate.h"
#include "core/rx/UpperVectorState.h"
#include "core/rx/VectorClones.h"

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
}

int32_t QuadratureMixer::Process(int32_t x)
{
    ProcessBlock(&x, 1);
    return magnitude;
}

namespace {

// The input times the oscillator's sine and cosine, in single precision as
// the filter takes them.
VESTRA_VECTOR_CLONES void MixProducts(const Rotation& start, const int32_t* x, int n, float* sines, float* cosines)
{
    Rotate(start, n, cosines, sines);
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<float>(x[i]);
        sines[i] *= v;
        cosines[i] *= v;
    }
}

VESTRA_VECTOR_CLONES void TruncateAndMeasure(const float* a, const float* b, int n, int32_t* sineOuts,
                                             int32_t* cosineOuts, int32_t* magnitudes)
{
    for (int i = 0; i < n; ++i) {
        const int32_t s = SaturateToInt32(a[i]);
        const int32_t c = SaturateToInt32(b[i]);
        sineOuts[i] = s;
        cosineOuts[i] = c;
        // Squares in double: a strong signal on the PSK inputs (scaled by
        // 255) would overflow a 32-bit sum, two saturated outputs a 64-bit one.
        // The root of a sum of squares is never NaN or negative: only the
        // top of the range needs holding.
        const double power = double(s) * s + double(c) * c;
        const double m = 8.0 * std::sqrt(power);
        magnitudes[i] = static_cast<int32_t>(m < 2147483647.0 ? m : 2147483647.0);
    }
}

}  // namespace

void QuadratureMixer::Mix(const int32_t* x, int n)
{
    const Rotation start = StartRotation(phase, phaseStep);
    ClearUpperVectorState();
    MixProducts(start, x, n, sines.data(), cosines.data());
    // The phase accumulator moves on as n single steps would move it.
    float p = phase;
    for (int i = 0; i < n; ++i) {
        p += phaseStep;
        if (p > PhaseWrap) p -= PhaseWrap;
    }
    phase = p;
}

void QuadratureMixer::Measure(int n)
{
    TruncateAndMeasure(filter.BlockOutA(), filter.BlockOutB(), n, sineOuts.data(), cosineOuts.data(),
                       magnitudes.data());
    sineOut = sineOuts[n - 1];
    cosineOut = cosineOuts[n - 1];
    magnitude = magnitudes[n - 1];
}

void QuadratureMixer::ProcessBlock(const int32_t* x, int n)
{
    if (n <= 0) return;
    if (n > BlockSize) n = BlockSize;
    Mix(x, n);
    filter.FilterBlock(sines.data(), cosines.data(), n);
    Measure(n);
}

void QuadratureMixer::ProcessBlocks(QuadratureMixer& first, QuadratureMixer& second, const int32_t* x, int n)
{
    if (n <= 0) return;
    if (n > BlockSize) n = BlockSize;
    first.Mix(x, n);
    second.Mix(x, n);
    ComplexFir::FilterBlocks(first.filter, first.sines.data(), first.cosines.data(), second.filter, second.sines.data(),
                             second.cosines.data(), n);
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
