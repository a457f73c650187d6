// The convolution loop, included by one source file per instruction set with
// its own compiler flags and a distinct VESTRA_FIR_NAME. Includes nothing, so
// no inline function compiled for a wider instruction set leaks elsewhere.

namespace vestra::fir_kernel {

namespace {

using Vec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4)));
constexpr int Lanes = VESTRA_FIR_LANES;
constexpr int Block = 4 * Lanes;  // outputs per pass: four accumulators per channel

// The filter's lines are float arrays, aligned for a float only. This type
// is the unaligned load or store the instruction sets provide (as their own
// headers define it); a cast to Vec would promise the vector's alignment, and
// a byte copy into a Vec made the compiler go through the stack.
using UnalignedVec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4), aligned(4), may_alias));

inline Vec Load(const float* p)
{
    return *reinterpret_cast<const UnalignedVec*>(p);
}

inline void Store(float* p, Vec v)
{
    *reinterpret_cast<UnalignedVec*>(p) = v;
}

}  // namespace

void VESTRA_FIR_NAME(const float* c, int taps, const float* xa, const float* xb, int n, float* outA, float* outB)
{
    for (int j = 0; j < n; j += Block) {
        Vec a0 = {}, a1 = {}, a2 = {}, a3 = {};
        Vec b0 = {}, b1 = {}, b2 = {}, b3 = {};
        const float* pa = xa + j;
        const float* pb = xb + j;
        for (int i = 0; i < taps; ++i) {
            const float k = c[i];
            a0 += k * Load(pa + i);
            a1 += k * Load(pa + i + Lanes);
            a2 += k * Load(pa + i + 2 * Lanes);
            a3 += k * Load(pa + i + 3 * Lanes);
            b0 += k * Load(pb + i);
            b1 += k * Load(pb + i + Lanes);
            b2 += k * Load(pb + i + 2 * Lanes);
            b3 += k * Load(pb + i + 3 * Lanes);
        }
        Store(outA + j, a0);
        Store(outA + j + Lanes, a1);
        Store(outA + j + 2 * Lanes, a2);
        Store(outA + j + 3 * Lanes, a3);
        Store(outB + j, b0);
        Store(outB + j + Lanes, b1);
        Store(outB + j + 2 * Lanes, b2);
        Store(outB + j + 3 * Lanes, b3);
    }
}

}  // namespace vestra::fir_kernel
