/*
 * Turns the operator's typed FM shift divide factor into the two tone offsets and stores them in
 * the Tracer. ReadFmDivisor already runs FmShiftOffsets to reject factors whose offsets are not
 * finite. ApplyFmShiftAnswer then computes the offsets again and writes both, or shows an error
 * and leaves the Tracer unchanged.
 */
#include "core/aids/FmShift.h"

#include "core/terminal/OperatorInterface.h"
#include "core/tx/Tracer.h"

#include <cmath>

namespace vestra {

namespace {
constexpr float FullShift = 122.5f;
}

FmOffsets FmShiftOffsets(float divisor)
{
    if (divisor == 0) return {0, FullShift};
    // Factor 4 gives 30.625 and 91.875 Hz: a 61.25 Hz shift around the unchanged 61.25 Hz
    // mid-point. Factor 2 gives equal offsets, and factor 1 swaps the full-shift pair.
    return {FullShift / divisor, FullShift - FullShift / divisor};
}

std::optional<float> ReadFmDivisor(const QString& text)
{
    bool ok = false;
    const float divisor = text.trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(divisor)) return std::nullopt;
    // A factor so small that the offsets overflow would silence the tones.
    const FmOffsets offsets = FmShiftOffsets(divisor);
    if (!std::isfinite(offsets.low) || !std::isfinite(offsets.high)) return std::nullopt;
    return divisor;
}

bool ApplyFmShiftAnswer(const QString& answer, Tracer& tracer, OperatorInterface& op)
{
    const auto divisor = ReadFmDivisor(answer);
    if (!divisor) {
        op.ShowMessage(QStringLiteral("'%1' is not a valid floating point value").arg(answer),
                       QStringLiteral("VESTRA Hellschreiber"), MessageIcon::Error);
        return false;
    }
    const FmOffsets offsets = FmShiftOffsets(*divisor);
    tracer.FmLowOffset = offsets.low;
    tracer.FmHighOffset = offsets.high;
    return true;
}

}  // namespace vestra
