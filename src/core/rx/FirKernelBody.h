// The convolution loop, included by one source file per instruction set with
// its own compiler flags and a distinct VESTRA_FIR_NAME. Includes nothing, so
// no inline function compiled for a wider instruction set leaks elsewhere.

namespace vestra::fir_kernel {

namespace {

using Vec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4)));
constexpr int Lanes = VESTRA_FIR_LANES;
constexpr int Block = 4 * Lanes;  // outputs per pass: four accumulators per channel

// The outputs are float arrays, aligned for a float only. This type is
// the unaligned store the instruction sets provide (as their own
// headers define it); a cast to Vec would promise the vector's alignment, and
// a byte copy from a Vec made the compiler go through the stack.
using UnalignedVec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4), aligned(4), may_alias));

inline void Store(float* p, Vec v)
{
    *reinterpret_cast<UnalignedVec*>(p) = v;
}

}  // namespace

// `copies` and `stride`: the ConvolveTable for Lanes (see FirKernel.h).
void VESTRA_FIR_NAME(const float* copies, int stride, int taps, const float* xa, const float* xb, int n, float* outA,
                     float* outB)
{
    for (int j = 0; j < n; j += Block) {
        Vec a0 = {}, a1 = {}, a2 = {}, a3 = {};
        Vec b0 = {}, b1 = {}, b2 = {}, b3 = {};
        const float* pa = xa + j;
        const float* pb = xb + j;
        // Input j + t reaches outputs j + t - taps + 1 .. j + t; for each
        // output the coefficients still come from c[0] upward.
        for (int t = 0; t < taps + Block - 1; ++t) {
            const int s = Block + taps - 1 - t;
            const int r = s & (Lanes - 1);
            const Vec* c = reinterpret_cast<const Vec*>(copies + r * stride + (s - r));
            const float ka = pa[t];
            const float kb = pb[t];
            a0 += ka * c[0];
            a1 += ka * c[1];
            a2 += ka * c[2];
            a3 += ka * c[3];
            b0 += kb * c[0];
            b1 += kb * c[1];
            b2 += kb * c[2];
            b3 += kb * c[3];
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
