#pragma once

#include "core/rx/ExactDivision.h"

#include <cstdint>
#include <vector>

namespace vestra {

// Moving average (boxcar) over the last `length` integer inputs.
class RcSmoother {
public:
    static constexpr int MaxLength = 55125;

    RcSmoother() : history(MaxLength, 0) {}
    // Length clamped to 1..55125, so that Process never divides by zero.
    void SetLength(int n);
    int32_t Process(int32_t v)
    {
        sum += v - history[index];
        output = Mean(sum);
        history[index] = v;
        if (++index >= length) index = 0;
        return output;
    }
    // Process on each of n values in place, the state kept in locals (it
    // would be reread after every value stored).
    void ProcessBlock(int32_t* values, int n)
    {
        int32_t* past = history.data();
        int32_t total = sum, at = index, mean = output;
        for (int i = 0; i < n; ++i) {
            const int32_t v = values[i];
            total += v - past[at];
            mean = Mean(total);
            past[at] = v;
            if (++at >= length) at = 0;
            values[i] = mean;
        }
        sum = total;
        index = at;
        output = mean;
    }
    int Length() const { return length; }

private:
    // sum / length: a division instruction per sample was most of the PSK
    // demodulators' time.
    int32_t Mean(int32_t total) const { return byLength(total); }

    std::vector<int32_t> history;
    int32_t length = 1;
    ExactDivision byLength{1};
    int32_t index = 0;
    int32_t sum = 0;
    int32_t output = 0;
};

}  // namespace vestra
