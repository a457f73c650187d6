#include "core/rx/Analyzer.h"

#include <algorithm>

#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace vestra {

SpectrumAnalyzer::SpectrumAnalyzer()
{
    windowed = static_cast<float*>(fftwf_malloc(sizeof(fftwf_complex) * MaxSize));
    work = static_cast<float*>(fftwf_malloc(sizeof(fftwf_complex) * MaxSize));
    for (int i = 0; i < 2 * MaxSize; ++i) windowed[i] = work[i] = 0;
    Resize(128);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    if (plan) fftwf_destroy_plan(plan);
    fftwf_free(work);
    fftwf_free(windowed);
}

bool SpectrumAnalyzer::Resize(int n)
{
    if (!IsValidSize(n)) return false;
    // The plan and the window are made by the first transform: a receiver
    // that never shows a spectrum (the command line, most modes) never pays
    // for them.
    if (plan) fftwf_destroy_plan(plan);
    plan = nullptr;
    size = n;
    if (writePos >= n) writePos = 0;  // a smaller transform starts its ring afresh
    bits = 0;
    while ((n - 1) >> bits & 1) ++bits;
    for (int i = 0; i < 2 * n; ++i) windowed[i] = work[i] = 0;
    return true;
}

// The ring's free stretches from writePos on, one straight run at a time:
// fill(offset, run, re, im) writes inputs offset .. offset + run - 1 of the
// count pushed to re[0 .. run - 1] and im[0 .. run - 1] and tells whether
// any of them reaches the end of the scale.
template <typename Fill>
void SpectrumAnalyzer::PushInRuns(int count, Fill fill)
{
    for (int offset = 0; offset < count;) {
        if (writePos >= size) writePos = 0;
        const int run = std::min(count - offset, size - writePos);
        if (fill(offset, run, inputRe.data() + writePos, inputIm.data() + writePos)) overload = true;
        writePos += run;
        if (writePos >= size) writePos = 0;
        offset += run;
    }
}

void SpectrumAnalyzer::PushBytes(const uint8_t* bytes, int count)
{
    PushInRuns(count, [bytes](int offset, int run, float* re, float* im) {
        const uint8_t* from = bytes + offset;
        uint8_t low = 255, high = 0;
        for (int i = 0; i < run; ++i) {
            re[i] = static_cast<float>(from[i] - 128);
            im[i] = 0;
            low = std::min(low, from[i]);
            high = std::max(high, from[i]);
        }
        // 127 away from silence either way: the ends of the 8-bit scale.
        return high == 255 || low <= 1;
    });
}

void SpectrumAnalyzer::PushPairs(const int32_t* re, const int32_t* im, int count)
{
    PushInRuns(count, [re, im](int offset, int run, float* toRe, float* toIm) {
        const int32_t* fromRe = re + offset;
        const int32_t* fromIm = im + offset;
        // Two loops of vector code; an integer is as loud as its float.
        for (int i = 0; i < run; ++i) {
            toRe[i] = static_cast<float>(fromRe[i]);
            toIm[i] = static_cast<float>(fromIm[i]);
        }
        int over = 0;
        for (int i = 0; i < run; ++i)
            over |= (fromRe[i] >= 127) | (fromRe[i] <= -127) | (fromIm[i] >= 127) | (fromIm[i] <= -127);
        return over != 0;
    });
}

bool SpectrumAnalyzer::Transform()
{
    const int n = size;
    if (!plan) {
        // Once per size, not per transform; FFTW_ESTIMATE leaves the data
        // untouched. Planning is not thread-safe: it stays on the thread
        // that transforms. Out of place: the in-place plans of these sizes
        // copy the data through a buffer.
        plan = fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(windowed), reinterpret_cast<fftwf_complex*>(work),
                                 FFTW_FORWARD, FFTW_ESTIMATE);
        if (!plan) return false;
        for (int i = 0; i < n; ++i) cosine[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * i / n));
    }
    // The ring from writePos on is the oldest input: two straight runs, so
    // that the loops are vector code.
    const int older = n - writePos;
    auto window = [this](int i, int k) {
        const float w = 1 - cosine[i];
        windowed[2 * i] = w * inputRe[k];
        windowed[2 * i + 1] = w * inputIm[k];
    };
    for (int i = 0; i < older; ++i) window(i, writePos + i);
    for (int i = older; i < n; ++i) window(i, i - older);
    fftwf_execute(plan);
    return true;
}

void SpectrumAnalyzer::ComputeSpectrum()
{
    if (!Transform()) return;
    // |Z(m)| in the transform's order, in loops of vector code; then entry
    // i is bin n/2 - i, taken modulo n.
    const int n = size;
    float* level = inOrder.data();
    for (int m = 0; m < n; ++m) level[m] = work[2 * m] * work[2 * m] + work[2 * m + 1] * work[2 * m + 1];
    for (int m = 0; m < n; ++m) level[m] = std::sqrt(level[m]);
    const int half = n / 2;
    for (int i = 0; i <= half; ++i) magnitudes[i] = level[half - i];
    for (int i = half + 1; i < n; ++i) magnitudes[i] = level[half - i + n];
}

void SpectrumAnalyzer::ComputeBins(int first, int count)
{
    if (!Transform()) return;
    const int n = size;
    const int half = n / 2;
    for (int i = std::max(first, 0); i < std::min(first + count, n); ++i) {
        const int m = i <= half ? half - i : half - i + n;
        magnitudes[i] = std::sqrt(work[2 * m] * work[2 * m] + work[2 * m + 1] * work[2 * m + 1]);
    }
}

}  // namespace vestra
