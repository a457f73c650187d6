#include "core/modes/ModeTable.h"
#include "core/tx/TransmitChain.h"

#include <benchmark/benchmark.h>

namespace {

// Synthesis of one character ("H", or "E" in CW) per mode. The "air_ratio"
// counter is the character's air time divided by the time it took to make;
// the aim is at least 500.
void Synthesis(benchmark::State& state)
{
    vestra::TransmitChain chain;
    vestra::ModulationInput input;
    input.mode = static_cast<int>(state.range(0));
    input.samplesPerPixel = static_cast<int>(state.range(1));
    const unsigned char character = input.mode == vestra::ModeCw ? 'E' : 'H';
    int samples = 0;
    for (auto _ : state) {
        chain.Modulate(character, input);
        samples = chain.tracer.SampleCount;
        benchmark::DoNotOptimize(chain.tracer.Samples.data());
    }
    const double airSeconds = samples / 11025.0;
    state.counters["air_ms"] = airSeconds * 1000;
    state.counters["air_ratio"] =
        benchmark::Counter(airSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(vestra::ModeTable[static_cast<size_t>(input.mode)].statusText);
}

BENCHMARK(Synthesis)
    ->ArgNames({"mode", "spp"})
    ->Args({vestra::ModeFeld, 45})
    ->Args({vestra::ModeFeld, 360})
    ->Args({vestra::ModeFeld, 9})
    ->Args({vestra::ModeFeld, 5})
    ->Args({vestra::ModePsk105, 45})
    ->Args({vestra::ModePsk245, 45})
    ->Args({vestra::ModeFsk105, 45})
    ->Args({vestra::ModeFsk245, 45})
    ->Args({vestra::ModeDuplo, 45})
    ->Args({vestra::ModeCmt, 45})
    ->Args({vestra::ModeCw, 45})
    ->Args({vestra::ModeMsDuplo, 45})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
