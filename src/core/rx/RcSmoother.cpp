#include "core/rx/RcSmoother.h"

#include <algorithm>

namespace vestra {

void RcSmoother::SetLength(int n)
{
    length = std::clamp(n, 1, MaxLength);
    byLength = ExactDivision(length);
    index = 0;
    sum = 0;
    std::fill_n(history.begin(), length, 0);
}

}  // namespace vestra
