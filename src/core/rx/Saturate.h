#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vestra {

// Float to int that holds at the ends of the range instead of overflowing:
// a damaged filter or a very loud input makes a white or black pixel, never
// undefined behaviour. NaN gives 0.
// Written without branches, so that loops over it become vector code.
inline int32_t SaturateToInt32(double v)
{
    constexpr auto High = static_cast<double>(std::numeric_limits<int32_t>::max());
    constexpr auto Low = static_cast<double>(std::numeric_limits<int32_t>::min());
    v = v == v ? v : 0;  // NaN
    v = v > High ? High : v;
    v = v < Low ? Low : v;
    return static_cast<int32_t>(v);
}

// The same for a float, in float lanes (four to a vector, not two): every
// float below 2^31 converts exactly, and none lies between INT32_MAX and 2^31.
inline int32_t SaturateToInt32(float v)
{
    constexpr float Limit = 2147483648.0f;  // 2^31
    v = v == v ? v : 0.0f;                  // NaN
    v = v < -Limit ? -Limit : v;
    const bool high = v >= Limit;
    const auto t = static_cast<int32_t>(high ? 0.0f : v);
    return high ? std::numeric_limits<int32_t>::max() : t;
}

inline int32_t SaturatingAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace vestra
