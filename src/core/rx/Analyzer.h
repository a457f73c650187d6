#pragma once

#include <array>
#include <cstdint>

struct fftwf_plan_s;

namespace vestra {

// Windowed spectrum of the last N complex inputs (N a power of two, 2 to
// 4096). magnitudes[i] = |Z(N/2 - i)| of the unnormalised DFT of the
// windowed input, window 1 - cos(2 pi i / N) (peak 2): entry N/2 is 0 Hz,
// entries above N/2 are positive frequencies for a real input.
class SpectrumAnalyzer {
public:
    static constexpr int MaxSize = 4096;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    static bool IsValidSize(int n) { return n >= 2 && n <= MaxSize && (n & (n - 1)) == 0; }
    // Sets the transform size; an invalid size is refused (false) and the
    // analyser keeps its size. The input buffer and writePos are kept.
    bool Resize(int n);
    void Push(float re, float im)
    {
        if (re >= 127 || re <= -127 || im >= 127 || im <= -127) overload = true;
        inputRe[writePos] = re;
        inputIm[writePos] = im;
        if (++writePos >= size) writePos = 0;
    }
    // Pushes 8-bit samples (128 = silence) as real values, as Push would one
    // by one.
    void PushBytes(const uint8_t* bytes, int count);
    // Pushes count pairs as Push would one by one.
    void PushPairs(const int32_t* re, const int32_t* im, int count);
    void ComputeSpectrum();
    // The spectrum, with only magnitudes[first .. first + count - 1] made
    // (within the size): for a reader of a few bins. The others keep their
    // values.
    void ComputeBins(int first, int count);

    int Size() const { return size; }
    int Bits() const { return bits; }
    int WritePos() const { return writePos; }

    bool overload = false;
    bool logScale = true;
    std::array<float, MaxSize> magnitudes{};
    std::array<float, MaxSize> scaled{};  // values prepared for drawing

private:
    // Windows the ring and transforms it into `work`; false without a plan.
    bool Transform();
    template <typename Fill>
    void PushInRuns(int count, Fill fill);

    int bits = 0;
    int size = 0;
    int writePos = 0;
    std::array<float, MaxSize> inputRe{};
    std::array<float, MaxSize> inputIm{};
    std::array<float, MaxSize> cosine{};
    std::array<float, MaxSize> inOrder{};  // magnitudes in the transform's order
    float* windowed = nullptr;             // the transform's input: N complex values, FFTW layout
    float* work = nullptr;                 // its output
    fftwf_plan_s* plan = nullptr;
};

}  // namespace vestra
