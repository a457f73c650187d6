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
        sum = WrappingSum(sum, v, history[index]);
        output = Mean(sum);
        history[index] = v;
        if (++index >= length) index = 0;
        return output;
    }
    // Process on each of n values in place: the running sums first, then
    // their means in vector code.
    void ProcessBlock(int32_t* values, int n);
    int Length() const { return length; }

private:
    // total + added - dropped in two's complement: the running sum of
    // extreme values wraps as the hardware would, without undefined
    // behaviour; the window's sum comes right again once they have left it.
    static int32_t WrappingSum(int32_t total, int32_t added, int32_t dropped)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(added) -
                                    static_cast<uint32_t>(dropped));
    }
    // sum / length: a division instruction per sample was most of the PSK
    // demodulators' time.
    int32_t Mean(int32_t total) const { return byLength(total); }
    void Means(int32_t* totals, int n) const;

    std::vector<int32_t> history;
    int32_t length = 1;
    ExactDivision byLength{1};
    int32_t index = 0;
    int32_t sum = 0;
    int32_t output = 0;
};

}  // namespace vestra
