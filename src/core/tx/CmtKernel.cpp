/*
 * Chooses, once per process, the widest C/MT column kernel the processor can run from the SSE2,
 * AVX2 and AVX-512 builds, and lists every runnable one so tests can compare them.
 */
#include "core/tx/CmtKernel.h"

#include "core/rx/VectorUnits.h"

namespace vestra {

namespace cmt_kernel {
void ColumnSse2(const CmtTone*, int, const float*, const float*, int, float* const*, float*);
void ColumnAvx2(const CmtTone*, int, const float*, const float*, int, float* const*, float*);
void ColumnAvx512(const CmtTone*, int, const float*, const float*, int, float* const*, float*);
void ToBytesSse2(const float*, int, uint8_t*);
void ToBytesAvx2(const float*, int, uint8_t*);
void ToBytesAvx512(const float*, int, uint8_t*);
}  // namespace cmt_kernel

namespace {

// Lane counts are the floats per vector of each instruction set: 4, 8 and 16 floats in 128, 256
// and 512 bits.
constexpr CmtKernel Sse2{4, &cmt_kernel::ColumnSse2, &cmt_kernel::ToBytesSse2};
constexpr CmtKernel Avx2{8, &cmt_kernel::ColumnAvx2, &cmt_kernel::ToBytesAvx2};
constexpr CmtKernel Avx512{16, &cmt_kernel::ColumnAvx512, &cmt_kernel::ToBytesAvx512};

}  // namespace

const CmtKernel& CmtColumns()
{
    // A function-local static, so the kernel is chosen on the first call and that same reference
    // is returned on every later call.
    static const CmtKernel& chosen = WidestKernel(Sse2, Avx2, Avx512);
    return chosen;
}

std::vector<CmtKernel> UsableCmtKernels()
{
    return UsableKernels(Sse2, Avx2, Avx512);
}

}  // namespace vestra
