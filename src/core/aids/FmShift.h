#pragma once

#include <QString>

#include <optional>

namespace vestra {

class OperatorInterface;
class Tracer;

// FM Hell 245 tone offsets in Hz above the audio centre: ink and background.
struct FmOffsets {
    float low;
    float high;
};

// Divide factor x narrows the 122.5 Hz shift to 122.5 * (1 - 2 / x) around
// the same mid-point; 0 restores the full shift.
FmOffsets FmShiftOffsets(float divisor);

// The divide factor typed by the operator; nothing when the text is not a
// finite number or gives no finite offsets.
std::optional<float> ReadFmDivisor(const QString& text);

// Applies a typed divide factor to the modulator, or tells the operator
// why not and leaves the offsets as they were.
bool ApplyFmShiftAnswer(const QString& answer, Tracer& tracer, OperatorInterface& op);

}  // namespace vestra
