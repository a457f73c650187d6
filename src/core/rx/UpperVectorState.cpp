/*
 * Issues vzeroupper only when the processor reports AVX; that check is made once, on the first
 * call.
 */
#include "core/rx/UpperVectorState.h"

namespace vestra {

namespace {

__attribute__((target("avx"))) void ZeroUpper()
{
    __builtin_ia32_vzeroupper();
}

bool HasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace

void ClearUpperVectorState()
{
    static const bool avx = HasAvx();
    if (avx) ZeroUpper();
}

}  // namespace vestra
