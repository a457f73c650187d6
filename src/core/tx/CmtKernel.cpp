#include "core/tx/CmtKernel.h"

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

constexpr CmtKernel Sse2{4, &cmt_kernel::ColumnSse2, &cmt_kernel::ToBytesSse2};
constexpr CmtKernel Avx2{8, &cmt_kernel::ColumnAvx2, &cmt_kernel::ToBytesAvx2};
constexpr CmtKernel Avx512{16, &cmt_kernel::ColumnAvx512, &cmt_kernel::ToBytesAvx512};

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool HasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

}  // namespace

const CmtKernel& CmtColumns()
{
    static const CmtKernel& chosen = HasAvx512() ? Avx512 : HasAvx2() ? Avx2 : Sse2;
    return chosen;
}

std::vector<CmtKernel> UsableCmtKernels()
{
    std::vector<CmtKernel> kernels{Sse2};
    if (HasAvx2()) kernels.push_back(Avx2);
    if (HasAvx512()) kernels.push_back(Avx512);
    return kernels;
}

}  // namespace vestra
