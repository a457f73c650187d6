#pragma once

#include "core/rx/FirKernel.h"

#include <QString>

#include <array>
#include <memory>

namespace vestra {

// Two real channels (A and B) through one set of FIR coefficients, or used
// as a plain two-channel delay line. Samples at 5512.5 per second.
class ComplexFir {
public:
    static constexpr int LineSize = 1024;
    static constexpr int MaxFilterTaps = LineSize / 2;  // the line holds every input twice
    static constexpr int BlockSize = 512;               // inputs of one FilterBlock call at most
    // A low-pass for this program has coefficients below 1; a file with one
    // beyond this magnitude is damaged, not a filter.
    static constexpr float MaxCoefficient = 1000;

    enum class LoadResult { Loaded, Missing, Damaged };

    void Clear()
    {
        HistoryToLine();
        taps = 0;
    }
    // Length of the delay line or filter, clamped to 0..1024; clears the
    // first n entries of both lines. Coefficients are kept.
    void SetLength(int n);
    // One filter step; needs at most MaxFilterTaps taps (a loaded filter).
    void Filter(float a, float b);
    // n Filter steps at once (n <= BlockSize), the same sums in the same
    // order; the outputs of step i are BlockOutA()[i] and BlockOutB()[i].
    void FilterBlock(const float* a, const float* b, int n);
    // FilterBlock on two filters, each with its own inputs: one pass over
    // four channels where they share their coefficients (Duplo's two tones).
    static void FilterBlocks(ComplexFir& first, const float* a1, const float* b1, ComplexFir& second, const float* a2,
                             const float* b2, int n);
    // FilterBlock for a caller that forms the inputs in place: where the
    // next block's inputs go (room for BlockSize of each channel), then the
    // filtering of the n written there. Nothing else may come between.
    struct Inputs {
        float* a;
        float* b;
    };
    Inputs BlockInputs();
    void FilterInputs(int n);
    static void FilterInputs(ComplexFir& first, ComplexFir& second, int n);
    const float* BlockOutA() const { return blockOutA.data(); }
    const float* BlockOutB() const { return blockOutB.data(); }
    // One delay step: the outputs are the inputs of taps - 1 steps earlier.
    void Delay(float a, float b)
    {
        if (historyInScratch) HistoryToLine();
        if (++position >= taps) position = 0;
        lineA[position] = a;
        lineB[position] = b;
        int k = position + 1;
        if (k >= taps) k = 0;
        outA = lineA[k];
        outB = lineB[k];
    }
    // Reads a filter file. Missing or damaged files leave the filter as it
    // was; *reason says what is wrong with a damaged one.
    LoadResult Load(const QString& path, QString* reason = nullptr);

    int Taps() const { return taps; }
    float Coefficient(int i) const { return coefficients[i]; }
    // n Delay steps; the outputs of step i are outA[i] and outB[i].
    void DelayBlock(const float* a, const float* b, int n, float* outA, float* outB);
    float OutA() const { return outA; }
    float OutB() const { return outB; }

private:
    // Between blocks the latest inputs stay in the scratch lines; the delay
    // lines are brought up to date only when a single step, a reload, a new
    // length or a clear needs them.
    void HistoryToScratch();
    void HistoryToLine();
    // FilterInputs in two halves around the convolution: the padding and
    // the table made (false when there is nothing to convolve: no inputs, or
    // no taps, whose outputs are set here), then the latest inputs kept.
    bool StartBlock(int n);
    // The two channels' outputs of a started block.
    void ConvolveBlock(int n);
    void FinishBlock(int n);

    int taps = 0;
    int position = 0;
    float outA = 0;
    float outB = 0;
    alignas(32) std::array<float, LineSize> coefficients{};
    // The coefficients laid out for FilterBlock; filters with the same
    // coefficients share one (Duplo's two tones), so it stays in the cache.
    std::shared_ptr<const ConvolveTable> table;
    alignas(32) std::array<float, LineSize> lineA{};
    alignas(32) std::array<float, LineSize> lineB{};
    // The latest taps inputs and a block's new ones, in order, with room for
    // the kernel's reads and writes past the end; the lines' state while
    // historyInScratch.
    static constexpr int ScratchSize = MaxFilterTaps + BlockSize + 128;
    alignas(64) std::array<float, ScratchSize> scratchA{};
    alignas(64) std::array<float, ScratchSize> scratchB{};
    bool historyInScratch = false;
    alignas(64) std::array<float, BlockSize + 128> blockOutA{};
    alignas(64) std::array<float, BlockSize + 128> blockOutB{};
};

}  // namespace vestra
