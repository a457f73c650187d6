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

namespace {

// values[i] becomes its change to the running sum, values[i] - past[i] in
// two's complement; past[i] takes the value.
VESTRA_VECTOR_CLONES void ExchangeValues(int32_t* __restrict values, int32_t* __restrict past, int n)
{
    for (int i = 0; i < n; ++i) {
        const int32_t v = values[i];
        values[i] = static_cast<int32_t>(static_cast<uint32_t>(v) - static_cast<uint32_t>(past[i]));
        past[i] = v;
    }
}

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

void RcSmoother::ProcessBlock(int32_t* values, int n)
{
    if (n <= 0) return;
    // In runs up to the end of the history ring, each slot met once per
    // run: first every value's change to the sum (the value in, the one it
    // replaces out), then the sums, one add per value.
    auto total = static_cast<uint32_t>(sum);
    for (int i = 0; i < n;) {
        const int run = std::min(n - i, length - index);
        ExchangeValues(values + i, history.data() + index, run);
        for (int j = i; j < i + run; ++j) {
            total += static_cast<uint32_t>(values[j]);
            values[j] = static_cast<int32_t>(total);
        }
        i += run;
        index += run;
        if (index >= length) index = 0;
    }
    sum = static_cast<int32_t>(total);
    Means(values, n);
    output = values[n - 1];
}

void RcSmoother::Means(int32_t* totals, int n) const
{
    if (length < 2) return;  // the sums are their own means
    DivideAll(totals, n, length, 1.0 / length);
}

}  // namespace vestra
