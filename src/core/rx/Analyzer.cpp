#include "core/rx/Analyzer.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace vestra {

SpectrumAnalyzer::SpectrumAnalyzer()
{
    work = static_cast<float*>(fftwf_malloc(sizeof(fftwf_complex) * MaxSize));
    for (int i = 0; i < 2 * MaxSize; ++i) work[i] = 0;
    Resize(128);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    if (plan) fftwf_destroy_plan(plan);
    fftwf_free(work);
}

bool SpectrumAnalyzer::Resize(int n)
{
    if (!IsValidSize(n)) return false;
    fftwf_complex* data = reinterpret_cast<fftwf_complex*>(work);
    // Planning with FFTW_ESTIMATE leaves the data untouched and allocates
    // only here, never per transform.
    fftwf_plan next = fftwf_plan_dft_1d(n, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
    if (!next) return false;
    if (plan) fftwf_destroy_plan(plan);
    plan = next;
    size = n;
    bits = 0;
    while ((n - 1) >> bits & 1) ++bits;
    for (int i = 0; i < n; ++i) cosine[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * i / n));
    for (int i = 0; i < 2 * n; ++i) work[i] = 0;
    return true;
}

void SpectrumAnalyzer::ComputeSpectrum()
{
    const int n = size;
    const int mask = n - 1;  // n is a power of two
    for (int i = 0; i < n; ++i) {
        const int k = (writePos + i) & mask;
        const float w = 1 - cosine[i];
        work[2 * i] = w * inputRe[k];
        work[2 * i + 1] = w * inputIm[k];
    }
    fftwf_execute(plan);
    for (int i = 0; i < n; ++i) {
        const int m = (n / 2 - i) & mask;
        const float re = work[2 * m];
        const float im = work[2 * m + 1];
        magnitudes[i] = std::sqrt(re * re + im * im);
    }
}

}  // namespace vestra
