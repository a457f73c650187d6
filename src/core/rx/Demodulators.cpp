#include "core/rx/Demodulators.h"

#include "core/terminal/Terminal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vestra {

namespace {

// Calls `process` for each sample; with `slant`, drops or repeats one sample
// at the slant interval. A drop or repeat never reaches into the next block.
template <typename Process>
void ForEachSample(Terminal& t, const uint8_t* samples, int len, bool slant, Process process)
{
    const bool active = slant && t.SlantActive;
    for (int i = 0; i < len;) {
        process(samples[i]);
        if (active && ++t.SlantCounter > t.SlantInterval) {
            t.SlantCounter = 0;
            if (!t.SlantSkip) continue;  // the same sample once more
            ++i;
        }
        ++i;
    }
}

// True once a pixel period P (hundredths of a half-rate sample) has passed;
// the phase then moves on by one period. Kept below one period: a period
// under one sample (MS-Duplo on the big display) still emits one pixel per
// sample without the phase growing, and a switch from a slow timing does
// not paint a burst.
bool PixelDue(ReceiveChain& rx, int period)
{
    if (rx.PixelPhase < period) return false;
    rx.PixelPhase = std::min(rx.PixelPhase - period, period - 1);
    return true;
}

// The pixel clock of the single-channel modes: paints the pixel of the
// samples gathered so far once a period has passed.
template <typename Paint>
void ClockPixel(ReceiveChain& rx, int period, int contribution, Paint paint)
{
    if (PixelDue(rx, period)) {
        paint(rx.PixelSum);
        rx.PixelSum = 0;
    }
    rx.PixelSum += contribution;
    rx.PixelPhase += 100;
}

// Pixel of the decision modes: the mean decision over the period, per sample.
auto MeanDecisionPainter(Terminal& t, int period)
{
    return [&t, period](int32_t sum) { t.PaintPixel(std::max(sum * 100 / period, 0)); };
}

void RunFeld(Terminal& t, const uint8_t* samples, int len, bool fromCapture)
{
    ReceiveChain& rx = t.receive;
    int period = t.SamplesPerPixel * 100 / 2;
    if (t.settings.BigDisplay) period /= 2;
    const int divisor = std::max(period / 100, 1);
    auto paint = [&t, divisor](int32_t sum) { t.PaintPixel(sum / divisor * 2); };
    ForEachSample(t, samples, len, true, [&](uint8_t s) {
        const int32_t x = s - 128;
        const int32_t contribution = fromCapture ? std::abs(rx.FeldMixer.Process(x)) : std::abs(2 * x);
        ClockPixel(rx, period, contribution, paint);
    });
}

void RunPsk(Terminal& t, const uint8_t* samples, int len, QuadratureMixer& mixer, ComplexFir& delay,
            RcSmoother& smoother)
{
    ReceiveChain& rx = t.receive;
    const int period = t.settings.BigDisplay ? 1125 : 2250;
    const auto paint = MeanDecisionPainter(t, period);
    ForEachSample(t, samples, len, true, [&](uint8_t s) {
        mixer.Process((s - 128) * 255);
        delay.Delay(static_cast<float>(mixer.sineOut), static_cast<float>(mixer.cosineOut));
        // Dot product of the baseband vector with the one a symbol earlier:
        // positive while the phase holds.
        const double d =
            static_cast<double>(mixer.sineOut) * delay.OutA() + static_cast<double>(mixer.cosineOut) * delay.OutB();
        const int32_t decision = d >= 2 ? 255 : 0;
        ClockPixel(rx, period, smoother.Process(decision), paint);
    });
}

void RunDuplo(Terminal& t, const uint8_t* samples, int len)
{
    ReceiveChain& rx = t.receive;
    const int period = t.settings.BigDisplay ? 2250 : 4500;
    const int q = period / 2 / 100;
    for (int i = 0; i < len; ++i) {
        const int32_t x = samples[i] - 128;
        const int32_t l = std::abs(rx.DuploLowMixer.Process(x));
        const int32_t h = std::abs(rx.DuploHighMixer.Process(x));
        if (PixelDue(rx, period)) {
            t.PaintPixelPair(rx.DuploSumLow / q, rx.DuploSumHigh / q);
            rx.DuploSumLow = rx.DuploSumHigh = 0;
        }
        rx.DuploSumLow += l;
        rx.DuploSumHigh += h;
        rx.PixelPhase += 100;
    }
}

void RunCmt(Terminal& t, const uint8_t* samples, int len, bool fromCapture)
{
    // Played audio is analysed only on the fastest computer setting.
    if (!fromCapture && t.settings.ComputerSpeed != 2) return;
    ReceiveChain& rx = t.receive;
    for (int i = 0; i < len; ++i) {
        rx.CmtMixer.Process(samples[i] - 128);
        rx.CmtAnalyzer.Push(static_cast<float>(rx.CmtMixer.cosineOut), static_cast<float>(rx.CmtMixer.sineOut));
        if (rx.CmtAnalyzer.WritePos() % 128 == 0) {
            rx.CmtAnalyzer.ComputeSpectrum();
            t.PaintCmtColumn();
        }
    }
}

void RunMsDuplo(Terminal& t, const uint8_t* samples, int len)
{
    constexpr float OscillatorStep = 2.7357845f;  // about 2 pi 2400 / 5512
    ReceiveChain& rx = t.receive;
    const int period = t.settings.BigDisplay ? 50 : 100;
    const auto paint = MeanDecisionPainter(t, period);
    for (int i = 0; i < len; ++i) {
        const int32_t x = samples[i] - 128;
        const float sn = std::sin(rx.MsDuploPhase) * static_cast<float>(x);
        const float cs = std::cos(rx.MsDuploPhase) * static_cast<float>(x);
        rx.MsDuploPhase += OscillatorStep;
        if (rx.MsDuploPhase > QuadratureMixer::PhaseWrap) rx.MsDuploPhase -= QuadratureMixer::PhaseWrap;
        rx.MsDuploDelay.Delay(sn, cs);
        const int32_t d = static_cast<int32_t>(sn * rx.MsDuploDelay.OutA() + cs * rx.MsDuploDelay.OutB());
        ClockPixel(rx, period, d >= 1 ? 0 : 255, paint);
    }
}

// Hell 80: an FSK discriminator. The mixer sits midway between the tones,
// so the baseband turns one way for the ink tone and the other way for the
// background tone; the cross product of the baseband with itself a quarter
// turn earlier tells which. Each decision (255 ink, 0 background) is
// averaged over a pixel of 11.25 half-rate samples (490 pixels per second).
// The big display paints every pixel twice (28 rows per column): a period of
// half a pixel is not a whole number of hundredths.
void RunHell80(Terminal& t, const uint8_t* samples, int len)
{
    constexpr int Period = 1125;
    ReceiveChain& rx = t.receive;
    const bool big = t.settings.BigDisplay;
    auto paint = [&t, big](int32_t sum) {
        const int v = std::max(sum * 100 / Period, 0);
        t.PaintPixel(v);
        if (big) t.PaintPixel(v);
    };
    QuadratureMixer& mixer = rx.Hell80Mixer;
    ComplexFir& delay = rx.Hell80Delay;
    ForEachSample(t, samples, len, true, [&](uint8_t s) {
        mixer.Process(s - 128);
        delay.Delay(static_cast<float>(mixer.sineOut), static_cast<float>(mixer.cosineOut));
        // Positive while the baseband turns forward: the tone below the mixer.
        const double d =
            static_cast<double>(mixer.sineOut) * delay.OutB() - static_cast<double>(mixer.cosineOut) * delay.OutA();
        ClockPixel(rx, Period, d >= 2 ? 255 : 0, paint);
    });
}

}  // namespace

void RunDemodulator(Terminal& t, const uint8_t* samples, int len, bool fromCapture)
{
    ReceiveChain& rx = t.receive;
    switch (t.OperatingMode) {
        case ModeFeld:
        case ModeCw:
            RunFeld(t, samples, len, fromCapture);
            break;
        case ModePsk105:
        case ModeFsk105:
            RunPsk(t, samples, len, rx.Psk105Mixer, rx.Psk105Delay, rx.Psk105Smoother);
            break;
        case ModePsk245:
        case ModeFsk245:
            RunPsk(t, samples, len, rx.Psk245Mixer, rx.Psk245Delay, rx.Psk245Smoother);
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
