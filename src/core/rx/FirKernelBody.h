// The convolution loop, included by one source file per instruction set with
// its own compiler flags and a distinct VESTRA_FIR_NAME. Includes nothing, so
// no inline function compiled for a wider instruction set leaks elsewhere.
// Built without predictive commoning: carrying the coefficient vectors from
// one run to the next in registers spilled them to the stack.

namespace vestra::fir_kernel {

namespace {

using Vec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4)));
constexpr int Lanes = VESTRA_FIR_LANES;
constexpr int Vectors = 4;              // accumulators per channel
constexpr int Block = Vectors * Lanes;  // outputs per pass

// The outputs are float arrays, aligned for a float only. This type is
// the unaligned store the instruction sets provide (as their own
// headers define it); a cast to Vec would promise the vector's alignment, and
// a byte copy from a Vec made the compiler go through the stack.
using UnalignedVec = float __attribute__((vector_size(VESTRA_FIR_LANES * 4), aligned(4), may_alias));

inline void Store(float* p, Vec v)
{
    *reinterpret_cast<UnalignedVec*>(p) = v;
}

// `copies`: the ConvolveTable for Lanes (see FirKernel.h), whose copies lie
// TableStride floats apart.
constexpr int TableStride = 640;

// Outputs j .. j + Block - 1 take input j + t against the coefficients at
// entry s = Block + taps - 1 - t of the padded reversed list: copy r = s mod
// Lanes, from s - r on. As t steps on, s steps back: r runs down through the
// copies and s - r drops by Lanes each time r passes 0. After the first
// r0 + 1 inputs (r0 the residue at t = 0) the inputs go in whole runs of
// Lanes, r from Lanes - 1 down to 0, at fixed offsets.
//
// Vector v (outputs j + v Lanes on) meets nonzero coefficients only for
// Lanes v <= t < Lanes (v + 1) + taps - 1: a run updates vectors Lo .. Hi - 1,
// those with a nonzero coefficient in it. The zeros skipped would add
// nothing, so every sum keeps its terms and their order.
template <int R, int Lo, int Hi>
[[gnu::always_inline]] inline void Steps(const float* group, const float* pa, const float* pb, Vec& a0, Vec& a1,
                                         Vec& a2, Vec& a3, Vec& b0, Vec& b1, Vec& b2, Vec& b3)
{
    const Vec* c = reinterpret_cast<const Vec*>(group + R * TableStride);
    const float ka = pa[Lanes - 1 - R];
    const float kb = pb[Lanes - 1 - R];
    if constexpr (Lo <= 0 && 0 < Hi) {
        a0 += ka * c[0];
        b0 += kb * c[0];
    }
    if constexpr (Lo <= 1 && 1 < Hi) {
        a1 += ka * c[1];
        b1 += kb * c[1];
    }
    if constexpr (Lo <= 2 && 2 < Hi) {
        a2 += ka * c[2];
        b2 += kb * c[2];
    }
    if constexpr (Lo <= 3 && 3 < Hi) {
        a3 += ka * c[3];
        b3 += kb * c[3];
    }
    if constexpr (R > 0) Steps<R - 1, Lo, Hi>(group, pa, pb, a0, a1, a2, a3, b0, b1, b2, b3);
}

}  // namespace

void VESTRA_FIR_NAME(const float* copies, int taps, const float* xa, const float* xb, int n, float* outA, float* outB)
{
    static_assert(Vectors == 4, "the steps name four accumulators per channel");
    const int first = Block + taps - 1;  // s at t = 0
    const int r0 = first & (Lanes - 1);
    for (int j = 0; j < n; j += Block) {
        Vec a0 = {}, a1 = {}, a2 = {}, a3 = {};
        Vec b0 = {}, b1 = {}, b2 = {}, b3 = {};
        const float* pa = xa + j;
        const float* pb = xb + j;
        // The first r0 + 1 < Lanes inputs reach vector 0 only.
        int t = 0;
        for (; t <= r0; ++t) {
            const Vec c = *reinterpret_cast<const Vec*>(copies + (r0 - t) * TableStride + (first - r0));
            a0 += pa[t] * c;
            b0 += pb[t] * c;
        }
        // Runs of Lanes inputs: s from first - t down, s - r = first - t - (Lanes - 1).
        // The ramp in, whole runs, the ramp out; a run that fits none of
        // the ramps (a short filter) takes every vector.
        const int end = taps + Block - 1;
        const int rampOut = taps + Lanes - 1;  // lo > 0 from here on
#define VESTRA_FIR_STEPS(lo, hi) \
    Steps<Lanes - 1, lo, hi>(copies + (first - t - (Lanes - 1)), pa + t, pb + t, a0, a1, a2, a3, b0, b1, b2, b3)
        for (; t < end && t < rampOut && t + Lanes - 1 < 3 * Lanes; t += Lanes) {
            if (t + Lanes - 1 < 2 * Lanes)
                VESTRA_FIR_STEPS(0, 2);
            else
                VESTRA_FIR_STEPS(0, 3);
        }
        for (; t < rampOut; t += Lanes) VESTRA_FIR_STEPS(0, 4);
        for (; t < end; t += Lanes) {
            const int lo = (t - taps + 1) / Lanes;
            if (lo == 1)
                VESTRA_FIR_STEPS(1, 4);
            else if (lo == 2)
                VESTRA_FIR_STEPS(2, 4);
            else
                VESTRA_FIR_STEPS(3, 4);
        }
#undef VESTRA_FIR_STEPS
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
