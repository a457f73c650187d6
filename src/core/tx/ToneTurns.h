#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace vestra {

// For modulators that hold a tone for a whole pixel: the tone's phasor
// turned by 1, 2, ... samples, so that each sample of a pixel is the phasor
// at the pixel's start times one entry - no sine per sample and no chain of
// dependent steps within the pixel. Kept for the last few tones asked for:
// a frequency-keyed mode moves between two or three.
struct ToneTurn {
    float frequency = 0;         // Hz
    int length = 0;              // samples covered
    double step = 0;             // radians per sample
    std::vector<double> re, im;  // cos and sin of (i + 1) steps, i < length
};

class ToneTurns {
public:
    ToneTurns();
    // The turns of the tone at `frequency` for pixels of `length` samples,
    // if kept. Asked once a pixel: the last one found is looked at first.
    const ToneTurn* Find(float frequency, int length)
    {
        const ToneTurn& t = kept[static_cast<size_t>(last)];
        if (t.frequency == frequency && t.length == length) return &t;
        return FindOther(frequency, length);
    }
    // Works them out for a step of `step` radians per sample and keeps them.
    const ToneTurn& Add(float frequency, int length, double step);

private:
    const ToneTurn* FindOther(float frequency, int length);
    static constexpr int Kept = 4;
    std::array<ToneTurn, Kept> kept;
    int used = 0;  // entries filled
    int next = 0;  // the entry replaced next once all are filled
    int last = 0;  // the entry found last: the first one looked at
};

}  // namespace vestra
