#pragma once

#include <cstdint>

namespace vestra {

// Integer division by a fixed positive divisor, truncated toward zero as
// `/` does, without a division instruction: the inverse's estimate is off
// by at most one, corrected exactly. For loops that divide per sample or
// per pixel.
class ExactDivision {
public:
    explicit ExactDivision(int32_t divisor) : divisor(divisor), inverse(1.0 / divisor) {}
    int32_t operator()(int32_t total) const
    {
        const int64_t magnitude = total < 0 ? -int64_t{total} : total;
        auto q = static_cast<int64_t>(static_cast<double>(magnitude) * inverse);
        q += (q + 1) * divisor <= magnitude ? 1 : 0;
        q -= q * divisor > magnitude ? 1 : 0;
        return static_cast<int32_t>(total < 0 ? -q : q);
    }

private:
    int64_t divisor;
    double inverse;
};

}  // namespace vestra
