#pragma once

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
        output = sum / length;
        history[index] = v;
        if (++index >= length) index = 0;
        return output;
    }
    int Length() const { return length; }

private:
    std::vector<int32_t> history;
    int32_t length = 1;
    int32_t index = 0;
    int32_t sum = 0;
    int32_t output = 0;
};

}  // namespace vestra
