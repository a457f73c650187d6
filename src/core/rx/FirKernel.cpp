#include "core/rx/FirKernel.h"

namespace vestra {

namespace fir_kernel {
void ConvolveSse2(const float*, int, const float*, const float*, int, float*, float*);
void ConvolveAvx2(const float*, int, const float*, const float*, int, float*, float*);
void ConvolveAvx512(const float*, int, const float*, const float*, int, float*, float*);
}  // namespace fir_kernel

ConvolveFunction Convolve()
{
    static const ConvolveFunction chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) return &fir_kernel::ConvolveAvx512;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &fir_kernel::ConvolveAvx2;
        return &fir_kernel::ConvolveSse2;
    }();
    return chosen;
}

}  // namespace vestra
