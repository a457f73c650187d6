#include "core/rx/FirKernel.h"

#include "core/rx/VectorUnits.h"

#include <algorithm>

namespace vestra {

namespace fir_kernel {
void ConvolveSse2(const float*, int, const float*, const float*, int, float*, float*);
void ConvolveAvx2(const float*, int, const float*, const float*, int, float*, float*);
void ConvolveAvx512(const float*, int, const float*, const float*, int, float*, float*);
void ConvolveAvx512Four(const float*, int, const float* const*, int, float* const*);
}  // namespace fir_kernel

namespace {

static_assert(ConvolveTable::Stride == 640, "FirKernelBody.h addresses the copies with this stride");

constexpr ConvolveKernel Sse2{4, &fir_kernel::ConvolveSse2};
constexpr ConvolveKernel Avx2{8, &fir_kernel::ConvolveAvx2};
constexpr ConvolveKernel Avx512{16, &fir_kernel::ConvolveAvx512, &fir_kernel::ConvolveAvx512Four};

}  // namespace

// Copy r holds the reversed coefficients with a block (four vectors) of
// zeros before and after, starting r floats in: for outputs j0 .. j0 + 4 lanes - 1 the input
// j0 + t meets c[t - k] at output j0 + k, which is entry s + k with
// s = 4 lanes + taps - 1 - t of the padded reversed list.
ConvolveTable::ConvolveTable(const float* c, int taps, int lanes)
    : taps(std::clamp(taps, 0, Stride - 8 * lanes)), lanes(lanes)
{
    const int block = 4 * lanes;
    const int padded = 2 * block + this->taps;
    storage.assign(static_cast<size_t>(lanes) * Stride, 0.0f);
    std::vector<float> reversed(static_cast<size_t>(padded + lanes), 0.0f);
    for (int p = 0; p < this->taps; ++p) reversed[static_cast<size_t>(block + p)] = c[this->taps - 1 - p];
    for (int r = 0; r < lanes; ++r)
        for (int q = 0; q + r < padded; ++q)
            storage[static_cast<size_t>(r) * Stride + static_cast<size_t>(q)] = reversed[static_cast<size_t>(q + r)];
}

const ConvolveKernel& Convolve()
{
    static const ConvolveKernel& chosen = WidestKernel(Sse2, Avx2, Avx512);
    return chosen;
}

std::vector<ConvolveKernel> UsableConvolveKernels()
{
    return UsableKernels(Sse2, Avx2, Avx512);
}

}  // namespace vestra
