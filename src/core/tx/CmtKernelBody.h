// The C/MT column loop, included by one source file per instruction set with
// its own compiler flags and a distinct VESTRA_CMT_SUFFIX, after
// core/tx/CmtKernel.h (whose structures it reads and whose inline functions
// it never uses: none compiled for a wider instruction set may leak
// elsewhere). Everything else stays in this file's anonymous namespace.
// Built without contracting a product and a sum into one rounding: the sum
// is that of the tone samples as stored.

#define VESTRA_CMT_JOIN2(a, b) a##b
#define VESTRA_CMT_JOIN(a, b) VESTRA_CMT_JOIN2(a, b)

namespace vestra::cmt_kernel {

namespace {

constexpr int Lanes = VESTRA_CMT_LANES;
using Vec = float __attribute__((vector_size(Lanes * 4)));
using Wide = double __attribute__((vector_size(Lanes * 8)));
using Ints = int __attribute__((vector_size(Lanes * 4)));
using Bytes = unsigned char __attribute__((vector_size(Lanes)));
// Unaligned access as the instruction sets provide it (see FirKernelBody.h).
using UnalignedVec = float __attribute__((vector_size(Lanes * 4), aligned(4), may_alias));
using UnalignedBytes = unsigned char __attribute__((vector_size(Lanes), aligned(1), may_alias));

inline Vec Load(const float* p)
{
    return *reinterpret_cast<const UnalignedVec*>(p);
}

inline void Store(float* p, Vec v)
{
    *reinterpret_cast<UnalignedVec*>(p) = v;
}

// What a tone's loop holds in registers.
struct Running {
    Vec re, im, stepRe, stepIm, target, level;
    explicit Running(const float* re_, const float* im_, float cr, float ci, float target_, float level_)
        : re(Load(re_)),
          im(Load(im_)),
          stepRe(cr - Vec{}),
          stepIm(ci - Vec{}),
          target(target_ - Vec{}),
          level(level_ - Vec{})
    {
    }
    Vec Sample(Vec keep, Vec take) const { return (take * target + keep * level) * im; }
    void Turn()
    {
        const Vec r = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = r;
    }
};

}  // namespace

// Two tones per pass: each phasor's turn waits on its last, and two chains
// side by side keep the processor busy where one would leave it waiting.
// The sum still takes the tones in order.
void VESTRA_CMT_JOIN(Column, VESTRA_CMT_SUFFIX)(const CmtTone* tones, int count, const float* keep, const float* take,
                                                int n, float* const* toneOut, float* sum)
{
    for (int j = 0; j < n; j += Lanes) Store(sum + j, Vec{});
    for (int t = 0; t + 1 < count; t += 2) {
        const CmtTone& a = tones[t];
        const CmtTone& b = tones[t + 1];
        Running ra(a.re, a.im, a.stepRe, a.stepIm, a.target, a.level);
        Running rb(b.re, b.im, b.stepRe, b.stepIm, b.target, b.level);
        float* outA = toneOut[t];
        float* outB = toneOut[t + 1];
        for (int j = 0; j < n; j += Lanes) {
            const Vec k = Load(keep + j), g = Load(take + j);
            const Vec va = ra.Sample(k, g), vb = rb.Sample(k, g);
            Store(outA + j, va);
            Store(outB + j, vb);
            Store(sum + j, Load(sum + j) + va + vb);
            ra.Turn();
            rb.Turn();
        }
    }
}

void VESTRA_CMT_JOIN(ToBytes, VESTRA_CMT_SUFFIX)(const float* sum, int n, unsigned char* out)
{
    int j = 0;
    // Sums beyond +-1290 give bytes beyond the range either way: clamped
    // there first (exactly, in float), the rest converts without overflow
    // and is clamped as whole numbers. Selects stay at the vector width the
    // instruction set has.
    constexpr float Beyond = 1290;
    for (; j + Lanes <= n; j += Lanes) {
        Vec s = Load(sum + j);
        s = s < -Beyond ? -Beyond - Vec{} : s;
        s = s > Beyond ? Beyond - Vec{} : s;
        Ints value = __builtin_convertvector(128.0 + 0.1 * __builtin_convertvector(s, Wide), Ints);
        value = value < 0 ? Ints{} : value;
        value = value > 255 ? 255 - Ints{} : value;
        *reinterpret_cast<UnalignedBytes*>(out + j) = __builtin_convertvector(value, Bytes);
    }
    for (; j < n; ++j) {
        const double value = 128.0 + 0.1 * sum[j];
        out[j] = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : static_cast<int>(value));
    }
}

}  // namespace vestra::cmt_kernel
