#include "core/rx/QuadratureMixer.h"

#include "core/rx/Saturate.h"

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
    // Single-precision sine and cosine: the products are float32 anyway.
    const float s = std::sin(phase) * static_cast<float>(x);
    const float c = std::cos(phase) * static_cast<float>(x);
    phase += phaseStep;
    if (phase > PhaseWrap) phase -= PhaseWrap;
    filter.Filter(s, c);
    sineOut = SaturateToInt32(filter.OutA());
    cosineOut = SaturateToInt32(filter.OutB());
    // Squares in 64 bits: a strong signal on the PSK inputs (scaled by 255)
    // would overflow a 32-bit sum.
    const double power = double(sineOut) * sineOut + double(cosineOut) * cosineOut;
    magnitude = SaturateToInt32(8.0 * std::sqrt(static_cast<double>(power)));
    return magnitude;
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
