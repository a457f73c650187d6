#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace vestra {

// Storage aligned for the widest vector (64 bytes).
template <typename T>
struct VectorAllocator {
    using value_type = T;
    static constexpr std::align_val_t Alignment{64};
    VectorAllocator() = default;
    template <typename U>
    VectorAllocator(const VectorAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Alignment)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, Alignment); }
    template <typename U>
    bool operator==(const VectorAllocator<U>&) const
    {
        return true;
    }
};

// Block convolution of two channels with one set of coefficients:
// outA[j] = sum over i < taps of c[i] * xa[j + i], summed from i = 0 upward
// (likewise B), for j < n. xa and xb hold taps - 1 + n inputs and may be
// read up to 128 floats past that; outA and outB have room for n rounded up
// to a multiple of 128.
//
// The loop runs over the inputs: each input, broadcast, meets a vector of
// coefficients for a block of outputs. Those vectors start at every offset,
// so the coefficients are kept once per offset within a vector (a
// ConvolveTable): every load of the loop is then aligned. One implementation
// per instruction set, chosen once for the processor the program runs on.
class ConvolveTable {
public:
    // Floats from one copy to the next: room for the longest filter (512
    // taps) with a block of 64 outputs of zeros on either side. A constant,
    // so the loop addresses the copies with fixed offsets (FirKernelBody.h
    // repeats it).
    static constexpr int Stride = 640;

    ConvolveTable() = default;
    // taps <= Stride - 8 lanes.
    ConvolveTable(const float* c, int taps, int lanes);
    // Copy number r (0 <= r < lanes), aligned for a vector of `lanes` floats.
    const float* Copy(int r) const { return storage.data() + static_cast<long>(r) * Stride; }
    int Taps() const { return taps; }
    int Lanes() const { return lanes; }

private:
    std::vector<float, VectorAllocator<float>> storage;
    int taps = 0;
    int lanes = 0;
};

struct ConvolveKernel {
    int lanes;  // floats per vector; a table must be made for this width
    void (*loop)(const float* copies, int taps, const float* xa, const float* xb, int n, float* outA, float* outB);
    // Four channels at once, where the registers hold their sums (null
    // otherwise): each coefficient vector loaded serves four channels.
    void (*fourLoop)(const float* copies, int taps, const float* const* xs, int n, float* const* outs) = nullptr;
    void Run(const ConvolveTable& table, const float* xa, const float* xb, int n, float* outA, float* outB) const
    {
        loop(table.Copy(0), table.Taps(), xa, xb, n, outA, outB);
    }
    // outs[ch] from xs[ch] for four channels, as two Run calls would give.
    void RunFour(const ConvolveTable& table, const float* const* xs, int n, float* const* outs) const
    {
        if (fourLoop) {
            fourLoop(table.Copy(0), table.Taps(), xs, n, outs);
            return;
        }
        Run(table, xs[0], xs[1], n, outs[0], outs[1]);
        Run(table, xs[2], xs[3], n, outs[2], outs[3]);
    }
};

// The kernel for this processor, and every kernel it can run (for tests).
const ConvolveKernel& Convolve();
std::vector<ConvolveKernel> UsableConvolveKernels();

// Padding the callers of Convolve keep after their inputs and outputs.
constexpr int ConvolvePadding = 128;

}  // namespace vestra
