// The convolution loop, included by one source file per instruction set with
// its own compiler flags and distinct names (VESTRA_FIR_NAME, and
// VESTRA_FIR_NAME4 for four channels where the registers hold them). Includes
// nothing, so no inline function compiled for a wider instruction set leaks
// elsewhere. Built without predictive commoning: carrying the coefficient
// vectors from one run to the next in registers spilled them to the stack.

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

template <int Channels>
struct Sums {
    Vec s[Channels][Vectors];
};

// One input per channel, broadcast, against one coefficient vector: acc[ch]
// += k[ch] * c. With fused multiply-adds this is assembly, so that the
// coefficients are loaded once for every channel (the compiler folded the
// load into each multiply-add) and the broadcasts stay where they are used
// (hoisted, they spilled).
#if VESTRA_FIR_LANES > 4
[[gnu::always_inline]] inline Vec Broadcast(const float* p)
{
    Vec v;
    asm("vbroadcastss %1, %0" : "=v"(v) : "m"(*p));
    return v;
}

[[gnu::always_inline]] inline void MultiplyAdd(const Vec* c, const Vec (&k)[2], Vec& a, Vec& b)
{
    Vec t;
    asm("vmovaps %3, %2\n\t"
        "vfmadd231ps %2, %4, %0\n\t"
        "vfmadd231ps %2, %5, %1"
        : "+v"(a), "+v"(b), "=&v"(t)
        : "m"(*c), "v"(k[0]), "v"(k[1]));
}

[[gnu::always_inline]] inline void MultiplyAdd(const Vec* c, const Vec (&k)[4], Vec& a, Vec& b, Vec& d, Vec& e)
{
    Vec t;
    asm("vmovaps %5, %4\n\t"
        "vfmadd231ps %4, %6, %0\n\t"
        "vfmadd231ps %4, %7, %1\n\t"
        "vfmadd231ps %4, %8, %2\n\t"
        "vfmadd231ps %4, %9, %3"
        : "+v"(a), "+v"(b), "+v"(d), "+v"(e), "=&v"(t)
        : "m"(*c), "v"(k[0]), "v"(k[1]), "v"(k[2]), "v"(k[3]));
}
#else
[[gnu::always_inline]] inline Vec Broadcast(const float* p)
{
    return Vec{} + *p;
}

[[gnu::always_inline]] inline void MultiplyAdd(const Vec* c, const Vec (&k)[2], Vec& a, Vec& b)
{
    a += k[0] * *c;
    b += k[1] * *c;
}
#endif

// Vector V of every channel.
template <int Channels>
[[gnu::always_inline]] inline void MultiplyAddVector(const Vec* c, const Vec (&k)[Channels], Sums<Channels>& s, int v)
{
    if constexpr (Channels == 2)
        MultiplyAdd(c, k, s.s[0][v], s.s[1][v]);
    else
        MultiplyAdd(c, k, s.s[0][v], s.s[1][v], s.s[2][v], s.s[3][v]);
}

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
template <int R, int Lo, int Hi, int Channels>
[[gnu::always_inline]] inline void Steps(const float* group, const float* const (&x)[Channels], Sums<Channels>& s)
{
    const Vec* c = reinterpret_cast<const Vec*>(group + R * TableStride);
    Vec k[Channels];
    for (int ch = 0; ch < Channels; ++ch) k[ch] = Broadcast(x[ch] + Lanes - 1 - R);
    if constexpr (Lo <= 0 && 0 < Hi) MultiplyAddVector(c, k, s, 0);
    if constexpr (Lo <= 1 && 1 < Hi) MultiplyAddVector(c + 1, k, s, 1);
    if constexpr (Lo <= 2 && 2 < Hi) MultiplyAddVector(c + 2, k, s, 2);
    if constexpr (Lo <= 3 && 3 < Hi) MultiplyAddVector(c + 3, k, s, 3);
    if constexpr (R > 0) Steps<R - 1, Lo, Hi>(group, x, s);
}

// outs[ch][j] = sum over i < taps of c[i] * xs[ch][j + i], for j < n.
template <int Channels>
[[gnu::always_inline]] inline void Convolve(const float* copies, int taps, const float* const* xs, int n,
                                            float* const* outs)
{
    static_assert(Vectors == 4, "the steps name four vectors per channel");
    const int first = Block + taps - 1;  // s at t = 0
    const int r0 = first & (Lanes - 1);
    for (int j = 0; j < n; j += Block) {
        Sums<Channels> s{};
        // The first r0 + 1 < Lanes inputs reach vector 0 only.
        int t = 0;
        for (; t <= r0; ++t) {
            const Vec* c = reinterpret_cast<const Vec*>(copies + (r0 - t) * TableStride + (first - r0));
            Vec k[Channels];
            for (int ch = 0; ch < Channels; ++ch) k[ch] = Broadcast(xs[ch] + j + t);
            MultiplyAddVector(c, k, s, 0);
        }
        // Runs of Lanes inputs: s from first - t down, s - r = first - t - (Lanes - 1).
        // The ramp in, whole runs, the ramp out; a run that fits none of
        // the ramps (a short filter) takes every vector.
        const int end = taps + Block - 1;
        const int rampOut = taps + Lanes - 1;  // lo > 0 from here on
        const float* x[Channels];
#define VESTRA_FIR_RUN(lo, hi)                                              \
    do {                                                                    \
        for (int ch = 0; ch < Channels; ++ch) x[ch] = xs[ch] + j + t;       \
        Steps<Lanes - 1, lo, hi>(copies + (first - t - (Lanes - 1)), x, s); \
    } while (false)
        for (; t < end && t < rampOut && t + Lanes - 1 < 3 * Lanes; t += Lanes) {
            if (t + Lanes - 1 < 2 * Lanes)
                VESTRA_FIR_RUN(0, 2);
            else
                VESTRA_FIR_RUN(0, 3);
        }
        for (; t < rampOut; t += Lanes) VESTRA_FIR_RUN(0, 4);
        for (; t < end; t += Lanes) {
            const int lo = (t - taps + 1) / Lanes;
            if (lo == 1)
                VESTRA_FIR_RUN(1, 4);
            else if (lo == 2)
                VESTRA_FIR_RUN(2, 4);
            else
                VESTRA_FIR_RUN(3, 4);
        }
#undef VESTRA_FIR_RUN
        for (int ch = 0; ch < Channels; ++ch)
            for (int v = 0; v < Vectors; ++v) Store(outs[ch] + j + v * Lanes, s.s[ch][v]);
    }
}

}  // namespace

void VESTRA_FIR_NAME(const float* copies, int taps, const float* xa, const float* xb, int n, float* outA, float* outB)
{
    const float* const xs[2] = {xa, xb};
    float* const outs[2] = {outA, outB};
    Convolve<2>(copies, taps, xs, n, outs);
}

#ifdef VESTRA_FIR_NAME4
void VESTRA_FIR_NAME4(const float* copies, int taps, const float* const* xs, int n, float* const* outs)
{
    Convolve<4>(copies, taps, xs, n, outs);
}
#endif

}  // namespace vestra::fir_kernel
