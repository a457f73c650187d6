#include "core/rx/Demodulators.h"

#include "core/modes/OperatingModes.h"
#include "core/rx/ExactDivision.h"
#include "core/rx/QuadratureMixer.h"
#include "core/rx/Receiver.h"
#include "core/rx/Saturate.h"
#include "core/rx/VectorClones.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vestra {

namespace {

// The samples as signed values, in the order the demodulator takes them:
// with `slant`, one sample is dropped or repeated at the slant interval. A
// drop or repeat never reaches into the next block. The slant settings are
// read once per block. Returns the number of values written (at most 2 len).
int SlantedSamples(Receiver& t, const uint8_t* samples, int len, bool slant, int32_t* out)
{
    const bool active = slant && t.slant.Active;
    int n = 0;
    for (int i = 0; i < len;) {
        out[n++] = samples[i] - 128;
        if (active && ++t.slant.Counter > t.slant.Interval) {
            t.slant.Counter = 0;
            if (!t.slant.Skip) continue;  // the same sample once more
            ++i;
        }
        ++i;
    }
    return n;
}

// Runs `mixer` over the inputs in pieces of its block size and calls
// `each(x, m)` for every piece of m samples (x the scaled inputs), with the
// mixer's results for the piece.
template <typename Each>
void ForEachMixed(QuadratureMixer& mixer, const int32_t* in, int n, int scale, Each each)
{
    int32_t scaled[QuadratureMixer::BlockSize];
    for (int start = 0; start < n; start += QuadratureMixer::BlockSize) {
        const int m = std::min(QuadratureMixer::BlockSize, n - start);
        for (int i = 0; i < m; ++i) scaled[i] = in[start + i] * scale;
        mixer.ProcessBlock(scaled, m);
        each(static_cast<const int32_t*>(scaled), m);
    }
}

// The pixel timing shared by the modes (ReceiveChain::PixelPhase and
// PixelSum), held in locals for one block and stored back at its end: kept
// in the chain, they would be reread after every mixer output stored (both
// are 32-bit integers, so the compiler cannot tell them apart).
class PixelClock {
public:
    explicit PixelClock(ReceiveChain& rx) : rx(rx), phase(rx.PixelPhase), sum(rx.PixelSum) {}
    ~PixelClock()
    {
        rx.PixelPhase = phase;
        rx.PixelSum = sum;
    }
    PixelClock(const PixelClock&) = delete;
    PixelClock& operator=(const PixelClock&) = delete;

    // True once a pixel period P (hundredths of a half-rate sample) has
    // passed; the phase then moves on by one period. Kept below one period:
    // a period under one sample (MS-Duplo on the big display) still emits one
    // pixel per sample without the phase growing, and a switch from a slow
    // timing does not paint a burst.
    bool Due(int period)
    {
        if (phase < period) return false;
        phase = std::min(phase - period, period - 1);
        return true;
    }
    // One sample later.
    void Advance() { phase += 100; }

    // The pixel clock of the single-channel modes: paints the pixel of the
    // samples gathered so far once a period has passed.
    template <typename Paint>
    void Clock(int period, int contribution, Paint paint)
    {
        if (Due(period)) {
            paint(sum);
            sum = 0;
        }
        sum = SaturatingAdd(sum, contribution);
        Advance();
    }

    // Clock for each of n contributions in turn: the samples between two
    // pixels are summed in a loop of their own.
    template <typename Paint>
    void ClockRun(int period, const int32_t* contributions, int n, Paint paint)
    {
        if (period > 0 && period <= 100 && phase >= period && n > 0) {
            // A period of a sample or less, already due: every sample ends a
            // pixel, which holds the sample before it.
            paint(sum);
            for (int i = 0; i + 1 < n; ++i) paint(contributions[i]);
            sum = contributions[n - 1];
            // The phase settles within a few samples; from there on a step
            // leaves it as it is.
            for (int i = 0; i < n; ++i) {
                const int next = std::min(phase - period, period - 1) + 100;
                if (next == phase) break;
                phase = next;
            }
            return;
        }
        for (int i = 0; i < n;) {
            if (Due(period)) {
                paint(sum);
                sum = 0;
            }
            // The phase is below one period here; the next pixel is due
            // once it has reached it (at the next sample, if ever, when
            // the period is not positive).
            const int run = std::min(n - i, std::max((period - phase + 99) / 100, 1));
            for (int end = i + run; i < end; ++i) sum = SaturatingAdd(sum, contributions[i]);
            phase += 100 * run;
        }
    }

    // ClockRun for two channels of never negative contributions, with
    // their sums kept by the caller: paint(sumA, sumB) ends a pixel pair.
    template <typename Paint>
    void ClockPairRun(int period, const int32_t* a, const int32_t* b, int n, int32_t& sumA, int32_t& sumB, Paint paint)
    {
        for (int i = 0; i < n;) {
            if (Due(period)) {
                paint(sumA, sumB);
                sumA = sumB = 0;
            }
            const int run = std::min(n - i, std::max((period - phase + 99) / 100, 1));
            // Saturating sums of values that are never negative: the sum,
            // held at the top of the range.
            int64_t totalA = sumA, totalB = sumB;
            for (int end = i + run; i < end; ++i) {
                totalA += std::abs(a[i]);
                totalB += std::abs(b[i]);
            }
            constexpr int64_t Top = std::numeric_limits<int32_t>::max();
            sumA = static_cast<int32_t>(std::min(totalA, Top));
            sumB = static_cast<int32_t>(std::min(totalB, Top));
            phase += 100 * run;
        }
    }

private:
    ReceiveChain& rx;
    int32_t phase;
    int32_t sum;
};

// The pixels of a block, painted together (Receiver::PaintPixels) when the
// block is done, or sooner when the batch is full. Flushed before anything
// else the block does, so the order of events is that of single pixels.
class PixelBatch {
public:
    explicit PixelBatch(Receiver& t) : t(t) {}
    ~PixelBatch() { Flush(); }
    PixelBatch(const PixelBatch&) = delete;
    PixelBatch& operator=(const PixelBatch&) = delete;

    void Add(int32_t v)
    {
        values[count++] = v;
        if (count == Capacity) Flush();
    }
    void Flush()
    {
        if (count > 0) t.PaintPixels(values, count);
        count = 0;
    }

private:
    static constexpr int Capacity = 1024;
    Receiver& t;
    int32_t values[Capacity];
    int count = 0;
};

// Pixel of the decision modes: the mean decision over the period, per sample.
// (MS-Duplo paints a pixel per sample: no division per pixel; its periods
// divide 100, so the mean is a multiple of the sum.)
auto MeanDecisionPainter(PixelBatch& pixels, int period)
{
    const int32_t factor = period > 0 && 100 % period == 0 ? 100 / period : 0;
    return [&pixels, factor, byPeriod = ExactDivision(period)](int32_t sum) {
        pixels.Add(std::max(factor != 0 ? sum * factor : byPeriod(sum * 100), 0));
    };
}

// Feeds the frequency control with the mixer's last block: m samples,
// whose inputs were x. A step of the control retunes the mixer for the
// blocks that follow.
void FollowSignal(Receiver& t, const QuadratureMixer& mixer, const int32_t* x, int m)
{
    FrequencyTracker& afc = t.chain.Afc;
    for (int i = 0; i < m; ++i) {
        afc.Add(static_cast<float>(x[i]), mixer.Fir().BlockOutA()[i], mixer.Fir().BlockOutB()[i]);
        if (afc.Due()) t.AfcStep();
    }
}

void RunFeld(Receiver& t, const uint8_t* samples, int len, bool fromCapture)
{
    ReceiveChain& rx = t.chain;
    int period = t.Modes().SamplesPerPixel * 100 / 2;
    if (t.Setup().BigDisplay) period /= 2;
    const int divisor = std::max(period / 100, 1);
    PixelBatch pixels(t);
    auto paint = [&pixels, divisor](int32_t sum) { pixels.Add(SaturateToInt32(int64_t{sum} / divisor * 2.0)); };
    int32_t* in = rx.demodulatorInput.data();
    const int n = SlantedSamples(t, samples, len, true, in);
    PixelClock clock(rx);
    if (!fromCapture) {
        for (int i = 0; i < n; ++i) clock.Clock(period, std::abs(2 * in[i]), paint);
        return;
    }
    const bool afc = t.Setup().AFC;
    QuadratureMixer& mixer = rx.FeldMixer;
    ForEachMixed(mixer, in, n, 1, [&](const int32_t* x, int m) {
        clock.ClockRun(period, mixer.Magnitudes(), m, paint);  // magnitudes are never negative
        pixels.Flush();
        if (afc) FollowSignal(t, mixer, x, m);
    });
}

VESTRA_VECTOR_CLONES void ToFloats(const int32_t* a, const int32_t* b, int n, float* outA, float* outB)
{
    for (int i = 0; i < n; ++i) {
        outA[i] = static_cast<float>(a[i]);
        outB[i] = static_cast<float>(b[i]);
    }
}

// 255 where the baseband vector's dot product with the one a symbol
// earlier is at least 2 (the phase holds), 0 elsewhere.
VESTRA_VECTOR_CLONES void PhaseDecisions(const int32_t* sines, const int32_t* cosines, const float* earlierA,
                                         const float* earlierB, int n, int32_t* decisions)
{
    for (int i = 0; i < n; ++i) {
        const double d = static_cast<double>(sines[i]) * earlierA[i] + static_cast<double>(cosines[i]) * earlierB[i];
        decisions[i] = d >= 2 ? 255 : 0;
    }
}

void RunPsk(Receiver& t, const uint8_t* samples, int len, bool fromCapture, QuadratureMixer& mixer, ComplexFir& delay,
            RcSmoother& smoother)
{
    ReceiveChain& rx = t.chain;
    const int period = t.Setup().BigDisplay ? 1125 : 2250;
    PixelBatch pixels(t);
    const auto paint = MeanDecisionPainter(pixels, period);
    const bool afc = fromCapture && t.Setup().AFC;
    int32_t* in = rx.demodulatorInput.data();
    const int n = SlantedSamples(t, samples, len, true, in);
    PixelClock clock(rx);
    ForEachMixed(mixer, in, n, 255, [&](const int32_t* x, int m) {
        if (afc) FollowSignal(t, mixer, x, m);
        const int32_t* sines = mixer.SineOuts();
        const int32_t* cosines = mixer.CosineOuts();
        float sineValues[QuadratureMixer::BlockSize], cosineValues[QuadratureMixer::BlockSize];
        ToFloats(sines, cosines, m, sineValues, cosineValues);
        float earlierA[QuadratureMixer::BlockSize], earlierB[QuadratureMixer::BlockSize];
        delay.DelayBlock(sineValues, cosineValues, m, earlierA, earlierB);
        int32_t smoothed[QuadratureMixer::BlockSize];
        PhaseDecisions(sines, cosines, earlierA, earlierB, m, smoothed);
        smoother.ProcessBlock(smoothed, m);
        clock.ClockRun(period, smoothed, m, paint);
        pixels.Flush();
    });
}

void RunDuplo(Receiver& t, const uint8_t* samples, int len)
{
    ReceiveChain& rx = t.chain;
    const int period = t.Setup().BigDisplay ? 2250 : 4500;
    const int q = period / 2 / 100;
    int32_t* in = rx.demodulatorInput.data();
    const int n = SlantedSamples(t, samples, len, false, in);
    PixelClock clock(rx);
    const auto paint = [&t, q](int32_t low, int32_t high) { t.PaintPixelPair(low / q, high / q); };
    for (int start = 0; start < n; start += QuadratureMixer::BlockSize) {
        const int m = std::min(QuadratureMixer::BlockSize, n - start);
        QuadratureMixer::ProcessBlocks(rx.DuploLowMixer, rx.DuploHighMixer, in + start, m);
        // The magnitudes are never negative.
        clock.ClockPairRun(period, rx.DuploLowMixer.Magnitudes(), rx.DuploHighMixer.Magnitudes(), m, rx.DuploSumLow,
                           rx.DuploSumHigh, paint);
    }
}

void RunCmt(Receiver& t, const uint8_t* samples, int len, bool fromCapture)
{
    // Played audio is analysed only on the fastest computer setting.
    if (!fromCapture && t.Setup().ComputerSpeed != 2) return;
    ReceiveChain& rx = t.chain;
    int32_t* in = rx.demodulatorInput.data();
    const int n = SlantedSamples(t, samples, len, false, in);
    QuadratureMixer& mixer = rx.CmtMixer;
    SpectrumAnalyzer& analyzer = rx.CmtAnalyzer;
    ForEachMixed(mixer, in, n, 1, [&](const int32_t*, int m) {
        // A column every 128 samples, of the bins it shows.
        for (int i = 0; i < m;) {
            const int run = std::min(m - i, 128 - analyzer.WritePos() % 128);
            analyzer.PushPairs(mixer.CosineOuts() + i, mixer.SineOuts() + i, run);
            i += run;
            if (analyzer.WritePos() % 128 == 0) {
                analyzer.ComputeBins(Receiver::CmtFirstBin, Receiver::CmtBins);
                t.PaintCmtColumn();
            }
        }
    });
}

void RunMsDuplo(Receiver& t, const uint8_t* samples, int len)
{
    constexpr float OscillatorStep = 2.7357845f;  // about 2 pi 2400 / 5512
    constexpr int Piece = 512;                    // samples per oscillator restart
    ReceiveChain& rx = t.chain;
    const int period = t.Setup().BigDisplay ? 50 : 100;
    PixelBatch pixels(t);
    const auto paint = MeanDecisionPainter(pixels, period);
    PixelClock clock(rx);
    float sines[Piece], cosines[Piece];
    int32_t signedSamples[Piece], decisions[Piece];
    for (int start = 0; start < len; start += Piece) {
        const int m = std::min(len - start, Piece);
        for (int i = 0; i < m; ++i) signedSamples[i] = samples[start + i] - 128;
        MixDown(rx.MsDuploPhase, OscillatorStep, signedSamples, m, sines, cosines);
        // The baseband against itself a sample earlier: how far it turned
        // tells the tone.
        float earlierA[Piece], earlierB[Piece];
        rx.MsDuploDelay.DelayBlock(sines, cosines, m, earlierA, earlierB);
        for (int i = 0; i < m; ++i) {
            const auto d = static_cast<int32_t>(sines[i] * earlierA[i] + cosines[i] * earlierB[i]);
            decisions[i] = d >= 1 ? 0 : 255;
        }
        clock.ClockRun(period, decisions, m, paint);
    }
}

// Hell 80: an FSK discriminator. The mixer sits midway between the tones,
// so the baseband turns one way for the ink tone and the other way for the
// background tone; the cross product of the baseband with itself a quarter
// turn earlier tells which. Each decision (255 ink, 0 background) is
// averaged over a pixel of 11.25 half-rate samples (490 pixels per second).
// The big display paints every pixel twice (28 rows per column): a period of
// half a pixel is not a whole number of hundredths.
void RunHell80(Receiver& t, const uint8_t* samples, int len)
{
    constexpr int Period = 1125;
    ReceiveChain& rx = t.chain;
    const bool big = t.Setup().BigDisplay;
    PixelBatch pixels(t);
    auto paint = [&pixels, big](int32_t sum) {
        const int v = std::max(sum * 100 / Period, 0);
        pixels.Add(v);
        if (big) pixels.Add(v);
    };
    QuadratureMixer& mixer = rx.Hell80Mixer;
    ComplexFir& delay = rx.Hell80Delay;
    int32_t* in = rx.demodulatorInput.data();
    const int n = SlantedSamples(t, samples, len, true, in);
    PixelClock clock(rx);
    ForEachMixed(mixer, in, n, 1, [&](const int32_t*, int m) {
        for (int i = 0; i < m; ++i) {
            const int32_t sine = mixer.SineOuts()[i];
            const int32_t cosine = mixer.CosineOuts()[i];
            delay.Delay(static_cast<float>(sine), static_cast<float>(cosine));
            // Positive while the baseband turns forward: the tone below the mixer.
            const double d = static_cast<double>(sine) * delay.OutB() - static_cast<double>(cosine) * delay.OutA();
            clock.Clock(Period, d >= 2 ? 255 : 0, paint);
        }
    });
}

}  // namespace

void RunDemodulator(Receiver& t, const uint8_t* samples, int len, bool fromCapture)
{
    ReceiveChain& rx = t.chain;
    switch (t.Modes().OperatingMode) {
        case ModeFeld:
        case ModeCw:
            RunFeld(t, samples, len, fromCapture);
            break;
        case ModePsk105:
        case ModeFsk105:
            RunPsk(t, samples, len, fromCapture, rx.Psk105Mixer, rx.Psk105Delay, rx.Psk105Smoother);
            break;
        case ModePsk245:
        case ModeFsk245:
            RunPsk(t, samples, len, fromCapture, rx.Psk245Mixer, rx.Psk245Delay, rx.Psk245Smoother);
            break;
        case ModeDuplo:
            RunDuplo(t, samples, len);
            break;
        case ModeCmt:
            RunCmt(t, samples, len, fromCapture);
            break;
        case ModeMsDuplo:
            RunMsDuplo(t, samples, len);
            break;
        case ModeHell80:
            RunHell80(t, samples, len);
            break;
        default:
            break;
    }
}

}  // namespace vestra
