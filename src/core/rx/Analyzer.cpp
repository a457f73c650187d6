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

void SpectrumAnalyzer::PushBytes(const uint8_t* bytes, int count)
{
    while (count > 0) {
        if (writePos >= size) writePos = 0;
        const int run = std::min(count, size - writePos);
        float* re = inputRe.data() + writePos;
        float* im = inputIm.data() + writePos;
        uint8_t low = 255, high = 0;
        for (int i = 0; i < run; ++i) {
            re[i] = static_cast<float>(bytes[i] - 128);
            im[i] = 0;
            low = std::min(low, bytes[i]);
            high = std::max(high, bytes[i]);
        }
        // 127 away from silence either way: the ends of the 8-bit scale.
        if (high == 255 || low <= 1) overload = true;
        writePos += run;
        if (writePos >= size) writePos = 0;
        bytes += run;
        count -= run;
    }
}

void SpectrumAnalyzer::PushPairs(const int32_t* re, const int32_t* im, int count)
{
    while (count > 0) {
        if (writePos >= size) writePos = 0;
        const int run = std::min(count, size - writePos);
        float* toRe = inputRe.data() + writePos;
        float* toIm = inputIm.data() + writePos;
        // Two loops of vector code; an integer is as loud as its float.
        for (int i = 0; i < run; ++i) {
            toRe[i] = static_cast<float>(re[i]);
            toIm[i] = static_cast<float>(im[i]);
        }
        int over = 0;
        for (int i = 0; i < run; ++i) over |= (re[i] >= 127) | (re[i] <= -127) | (im[i] >= 127) | (im[i] <= -127);
        if (over != 0) overload = true;
        writePos += run;
        if (writePos >= size) writePos = 0;
        re += run;
        im += run;
        count -= run;
    }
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
