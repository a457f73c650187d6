#include "core/rx/RcSmoother.h"

#include "core/rx/VectorClones.h"

#include <algorithm>
#include <cmath>

namespace vestra {

void RcSmoother::SetLength(int n)
{
    length = std::clamp(n, 1, MaxLength);
    byLength = ExactDivision(length);
    index = 0;
    sum = 0;
    std::fill_n(history.begin(), length, 0);
}

void RcSmoother::ProcessBlock(int32_t* values, int n)
{
    if (n <= 0) return;
    int32_t* past = history.data();
    int32_t total = sum, at = index;
    for (int i = 0; i < n; ++i) {
        const int32_t v = values[i];
        total = WrappingSum(total, v, past[at]);
        past[at] = v;
        if (++at >= length) at = 0;
        values[i] = total;
    }
    sum = total;
    index = at;
    Means(values, n);
    output = values[n - 1];
}

namespace {

// ExactDivision over a block, in doubles: every value and product here is an
// integer below 2^53, so each step is exact and the quotients are those of
// `/`. A divisor of at least 2 keeps every quotient within int32.
VESTRA_VECTOR_CLONES void DivideAll(int32_t* totals, int n, int32_t divisor, double inverse)
{
    const double d = divisor;
    for (int i = 0; i < n; ++i) {
        const double magnitude = std::fabs(static_cast<double>(totals[i]));
        double q = static_cast<int32_t>(magnitude * inverse);
        q += (q + 1) * d <= magnitude ? 1 : 0;
        q -= q * d > magnitude ? 1 : 0;
        totals[i] = static_cast<int32_t>(totals[i] < 0 ? -q : q);
    }
}

}  // namespace

void RcSmoother::Means(int32_t* totals, int n) const
{
    if (length < 2) return;  // the sums are their own means
    DivideAll(totals, n, length, 1.0 / length);
}

}  // namespace vestra
