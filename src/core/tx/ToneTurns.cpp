/*
 * Keeps the cosine and sine tables of up to four tones, each keyed by frequency and pixel length.
 * Find checks the entry hit last, FindOther scans the filled entries, and Add fills a free entry
 * or else overwrites entries in turn.
 */
#include "core/tx/ToneTurns.h"

#include <cmath>

namespace vestra {

namespace {
constexpr int UsualLength = 128;  // room for the longest pixel of the FM modes
}

ToneTurns::ToneTurns()
{
    for (ToneTurn& t : kept) {
        // Reserved so that Add's resize for pixels of up to 128 samples needs no new memory.
        t.re.reserve(UsualLength);
        t.im.reserve(UsualLength);
    }
}

const ToneTurn* ToneTurns::FindOther(float frequency, int length)
{
    for (int i = 0; i < used; ++i) {
        const ToneTurn& t = kept[static_cast<size_t>(i)];
        if (t.frequency == frequency && t.length == length) {
            last = i;
            return &t;
        }
    }
    return nullptr;
}

const ToneTurn& ToneTurns::Add(float frequency, int length, double step)
{
    if (used < Kept) {
        last = used++;
    } else {
        // Once all four are filled, next runs 0, 1, 2, 3, 0, so the fifth Add replaces entry 0.
        last = next;
        next = (next + 1) % Kept;
    }
    ToneTurn& t = kept[static_cast<size_t>(last)];
    t.frequency = frequency;
    t.length = length;
    t.step = step;
    t.re.resize(static_cast<size_t>(length));
    t.im.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        // Entry i holds the turn of i + 1 steps, so entry 0 is one sample past the pixel's start.
        t.re[static_cast<size_t>(i)] = std::cos((i + 1) * step);
        t.im[static_cast<size_t>(i)] = std::sin((i + 1) * step);
    }
    return t;
}

}  // namespace vestra
