// Receive chain speed per demodulator with the "pentium200" filter set: one
// second of captured audio (a keyed tone in noise, waterfall on) through
// ProcessAudioBlock in capture-sized blocks. The counter "x_realtime" is how
// many seconds of audio one core handles per second.

#include "core/terminal/Terminal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int AudioRate = 11025;
constexpr int CaptureBlock = 768;

std::vector<uint8_t> OneSecondOfSignal()
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 6);
    std::vector<uint8_t> audio(AudioRate);
    for (int n = 0; n < AudioRate; ++n) {
        const bool keyed = (n / 630) % 3 != 0;
        const double tone = keyed ? 60 * std::cos(2 * std::numbers::pi * 1300 * n / AudioRate) : 0;
        audio[n] = static_cast<uint8_t>(std::clamp(std::lround(128 + tone + noise(random)), 0L, 255L));
    }
    return audio;
}

void ReceiveChainMode(benchmark::State& state)
{
    vestra::Terminal terminal;
    // Arguments 2 and 3: automatic level and frequency control (defaults: on, off).
    terminal.settings.AutoLevel = state.range(1) != 0;
    terminal.settings.AFC = state.range(2) != 0;
    terminal.SetProgramFolder(QStringLiteral(VESTRA_BINARY_DIR));
    terminal.settings.ComputerSpeed = 2;
    terminal.receiver.StartHellImage(800, 400);
    terminal.modes.EditFreq = QStringLiteral("1300");
    terminal.modes.SwitchMode(static_cast<int>(state.range(0)));
    if (terminal.receiver.chain.FeldMixer.Fir().Taps() == 0) {
        state.SkipWithError("filters not found beside the benchmark");
        return;
    }
    const std::vector<uint8_t> audio = OneSecondOfSignal();
    for (auto _ : state)
        for (int i = 0; i < AudioRate; i += CaptureBlock)
            terminal.receiver.ProcessAudioBlock(audio.data() + i, std::min(CaptureBlock, AudioRate - i), true);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

void EveryMode(benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode <= 8; ++mode) b->Args({mode, 1, 0});
    // The receive aids' cost: Feld Hell and FM Hell 105 with both off and both on.
    for (int mode : {0, 3}) {
        b->Args({mode, 0, 0});
        b->Args({mode, 1, 1});
    }
}

BENCHMARK(ReceiveChainMode)->ArgNames({"mode", "level", "afc"})->Apply(EveryMode)->Unit(benchmark::kMicrosecond);
