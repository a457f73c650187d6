#pragma once

#include <vector>

namespace vestra {

// The vector units a loop built once per instruction set can use here: the
// widest one is picked once, at its first use. AVX2 counts only with fused
// multiply-add, which its loops are built with.
inline bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

inline bool HasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

// Of one loop's three builds, the widest this processor runs.
template <typename Kernel>
const Kernel& WidestKernel(const Kernel& sse2, const Kernel& avx2, const Kernel& avx512)
{
    return HasAvx512() ? avx512 : HasAvx2() ? avx2 : sse2;
}

// Every build this processor runs, narrowest first (for tests).
template <typename Kernel>
std::vector<Kernel> UsableKernels(const Kernel& sse2, const Kernel& avx2, const Kernel& avx512)
{
    std::vector<Kernel> kernels{sse2};
    if (HasAvx2()) kernels.push_back(avx2);
    if (HasAvx512()) kernels.push_back(avx512);
    return kernels;
}

}  // namespace vestra
