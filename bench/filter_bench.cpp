// The mixers' low-pass filter two ways, to keep the faster: the direct
// block convolution the receive chain uses (ComplexFir::FilterBlock, its
// loop chosen for the processor) against an FFT overlap-save filter. Both
// take the two channels of a mixer and give one output per input; the
// overlap-save filter carries the two channels as one complex signal (the
// coefficients are real), transforms the last taps - 1 + n inputs, multiplies
// by the coefficients' spectrum and transforms back. Its plans are made with
// FFTW_MEASURE, the best case for it. The counter "outputs_per_s" is per
// channel; a mixer needs 5,512.5 per second of audio.

#include "core/rx/ComplexFir.h"
#include "core/rx/FirKernel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace {

std::vector<float> Coefficients(int taps)
{
    std::vector<float> c(static_cast<size_t>(taps));
    for (int i = 0; i < taps; ++i) c[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.37 * i + 0.1) / taps);
    return c;
}

float Input(int i)
{
    return static_cast<float>((i * 7919 % 201) - 100);
}

// Smallest length of the form 2^a 3^b 5^c holding `n` points.
int TransformLength(int n)
{
    for (int m = n;; ++m) {
        int r = m;
        for (int p : {2, 3, 5})
            while (r % p == 0) r /= p;
        if (r == 1) return m;
    }
}

class OverlapSaveFilter {
public:
    OverlapSaveFilter(const std::vector<float>& c, int block)
        : taps(static_cast<int>(c.size())),
          length(TransformLength(taps - 1 + block)),
          line(static_cast<size_t>(length)),
          spectrum(static_cast<size_t>(length)),
          work(reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(static_cast<size_t>(length))))
    {
        auto* data = reinterpret_cast<fftwf_complex*>(work);
        forward = fftwf_plan_dft_1d(length, data, data, FFTW_FORWARD, FFTW_MEASURE);
        backward = fftwf_plan_dft_1d(length, data, data, FFTW_BACKWARD, FFTW_MEASURE);
        // Output j is sum c[i] x[j + i]: a convolution with the reversed
        // coefficients, read from point taps - 1 on.
        for (int k = 0; k < length; ++k) work[k] = 0;
        for (int k = 0; k < taps; ++k) work[k] = c[static_cast<size_t>(taps - 1 - k)] / static_cast<float>(length);
        fftwf_execute(forward);
        for (int k = 0; k < length; ++k) spectrum[static_cast<size_t>(k)] = work[k];
    }
    ~OverlapSaveFilter()
    {
        fftwf_destroy_plan(forward);
        fftwf_destroy_plan(backward);
        fftwf_free(work);
    }
    OverlapSaveFilter(const OverlapSaveFilter&) = delete;
    OverlapSaveFilter& operator=(const OverlapSaveFilter&) = delete;

    void FilterBlock(const float* a, const float* b, int n, float* outA, float* outB)
    {
        const int kept = taps - 1;
        for (int i = 0; i < n; ++i) line[static_cast<size_t>(kept + i)] = {a[i], b[i]};
        for (int k = 0; k < kept + n; ++k) work[k] = line[static_cast<size_t>(k)];
        for (int k = kept + n; k < length; ++k) work[k] = 0;
        fftwf_execute(forward);
        for (int k = 0; k < length; ++k) work[k] *= spectrum[static_cast<size_t>(k)];
        fftwf_execute(backward);
        for (int j = 0; j < n; ++j) {
            outA[j] = work[kept + j].real();
            outB[j] = work[kept + j].imag();
        }
        for (int k = 0; k < kept; ++k) line[static_cast<size_t>(k)] = line[static_cast<size_t>(n + k)];
    }

private:
    int taps;
    int length;
    std::vector<std::complex<float>> line;  // the last taps - 1 inputs, then the new ones
    std::vector<std::complex<float>> spectrum;
    std::complex<float>* work;
    fftwf_plan forward = nullptr;
    fftwf_plan backward = nullptr;
};

struct Inputs {
    std::vector<float> a, b;
    explicit Inputs(int n) : a(static_cast<size_t>(n)), b(static_cast<size_t>(n))
    {
        for (int i = 0; i < n; ++i) {
            a[static_cast<size_t>(i)] = Input(i);
            b[static_cast<size_t>(i)] = -2 * Input(i + 3);
        }
    }
};

bool LoadDirect(vestra::ComplexFir& fir, const std::vector<float>& c, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.fir"));
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
    if (!file) return false;
    std::fprintf(file, "NTaps=%zu\n", c.size());
    for (float v : c) std::fprintf(file, "%.9g\n", static_cast<double>(v));
    std::fclose(file);
    return fir.Load(path) == vestra::ComplexFir::LoadResult::Loaded;
}

void Finish(benchmark::State& state, int block)
{
    state.counters["outputs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block, benchmark::Counter::kIsRate);
}

void Direct(benchmark::State& state)
{
    const int taps = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    vestra::ComplexFir fir;
    if (!LoadDirect(fir, Coefficients(taps), dir)) {
        state.SkipWithError("could not write the filter file");
        return;
    }
    const Inputs in(block);
    for (auto _ : state) {
        fir.FilterBlock(in.a.data(), in.b.data(), block);
        benchmark::DoNotOptimize(fir.BlockOutA());
    }
    Finish(state, block);
}

void OverlapSave(benchmark::State& state)
{
    const int taps = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    const std::vector<float> c = Coefficients(taps);
    OverlapSaveFilter filter(c, block);
    const Inputs in(block);
    std::vector<float> outA(static_cast<size_t>(block)), outB(static_cast<size_t>(block));

    // It must filter as the direct filter does before its speed counts.
    QTemporaryDir dir;
    vestra::ComplexFir direct;
    if (!LoadDirect(direct, c, dir)) {
        state.SkipWithError("could not write the filter file");
        return;
    }
    for (int pass = 0; pass < 3; ++pass) {
        filter.FilterBlock(in.a.data(), in.b.data(), block, outA.data(), outB.data());
        direct.FilterBlock(in.a.data(), in.b.data(), block);
        for (int j = 0; j < block; ++j)
            if (std::abs(outA[static_cast<size_t>(j)] - direct.BlockOutA()[j]) > 1e-3f ||
                std::abs(outB[static_cast<size_t>(j)] - direct.BlockOutB()[j]) > 1e-3f) {
                state.SkipWithError("overlap-save output differs from the direct filter");
                return;
            }
    }

    for (auto _ : state) {
        filter.FilterBlock(in.a.data(), in.b.data(), block, outA.data(), outB.data());
        benchmark::DoNotOptimize(outA.data());
    }
    Finish(state, block);
}

// Each filter loop the processor can run (4, 8 or 16 lanes), in capture-
// sized blocks: what the choice of loop is worth.
void Loop(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    const int taps = static_cast<int>(state.range(1));
    constexpr int Block = 384;
    const vestra::ConvolveKernel* chosen = nullptr;
    const std::vector<vestra::ConvolveKernel> kernels = vestra::UsableConvolveKernels();
    for (const vestra::ConvolveKernel& k : kernels)
        if (k.lanes == lanes) chosen = &k;
    if (!chosen) {
        state.SkipWithError("this processor has no loop of that width");
        return;
    }
    const vestra::ConvolveTable table(Coefficients(taps).data(), taps, lanes);
    const Inputs in(taps + Block + vestra::ConvolvePadding);
    std::vector<float> outA(Block + vestra::ConvolvePadding), outB(outA.size());
    for (auto _ : state) {
        chosen->Run(table, in.a.data(), in.b.data(), Block, outA.data(), outB.data());
        benchmark::DoNotOptimize(outA.data());
    }
    Finish(state, Block);
}

BENCHMARK(Loop)->ArgNames({"lanes", "taps"})->ArgsProduct({{4, 8, 16}, {37, 211}})->Unit(benchmark::kMicrosecond);

// The shipped filters' lengths (21 to 211 taps) and the longest the
// filter files allow, in capture-sized blocks (384 inputs) and the largest.
void Sizes(benchmark::internal::Benchmark* b)
{
    for (int taps : {37, 91, 181, 211, 512})
        for (int block : {384, 512}) b->Args({taps, block});
}

BENCHMARK(Direct)->ArgNames({"taps", "block"})->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapSave)->ArgNames({"taps", "block"})->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
