#include "core/tx/Tracer.h"

#include "core/modes/Hell80.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vestra {

namespace {

constexpr long double TwoPi = 2 * std::numbers::pi_v<long double>;
constexpr long double PhaseWrap = 8 * TwoPi;  // 16π
constexpr long double SampleRate = 11025;
constexpr int DuploSamplesPerPixel = 90;
constexpr float DuploToneSpacing = 245;
constexpr float CmtToneSpacing = 17.5f;
constexpr int MsDuploSamplesPerPixel = 2;
constexpr float FullLevel = 127;

// Phase advance per sample, worked out in extended precision.
long double PhaseStep(float frequency)
{
    return TwoPi * frequency / SampleRate;
}

// One oscillator step: the phase is kept as a float and wrapped once past 16π.
inline float Advance(float phase, long double step)
{
    float next = static_cast<float>(phase + step);
    if (next > PhaseWrap) next = static_cast<float>(next - PhaseWrap);
    return next;
}

inline uint8_t ToSample(double value)
{
    return static_cast<uint8_t>(static_cast<int>(value));
}

// PSK Hell: a background pixel reverses the carrier's phase, an ink pixel
// keeps it. Levels are only ever -127, 0 or +127 (plus whatever another mode
// left), and exactly +127 counts as "the positive phase".
float PskTarget(int pixel, float level)
{
    const bool positive = level == FullLevel;
    if (pixel > 0) return positive ? -FullLevel : FullLevel;
    return positive ? FullLevel : -FullLevel;
}

}  // namespace

Tracer::Tracer()
{
    Samples.resize(55128);
    ReservePixels(1000);
    for (auto& tone : ToneSamples) tone.resize(55125);
}

void Tracer::SetFmShiftDivisor(int d)
{
    if (d == 0) {
        FmHighOffset = 122.5f;
        FmLowOffset = 0;
        return;
    }
    FmHighOffset = 122.5f - 122.5f / static_cast<float>(d);
    FmLowOffset = 122.5f / static_cast<float>(d);
}

void Tracer::ReservePixels(int count)
{
    const auto size = static_cast<size_t>(count);
    if (PixelList.size() < size) {
        PixelList.resize(size);
        PixelList2.resize(size);
    }
    for (auto& tone : ToneTargets)
        if (tone.size() < size) tone.resize(size);
}

uint8_t* Tracer::ReserveSamples(int count)
{
    if (Samples.size() < static_cast<size_t>(count)) Samples.resize(static_cast<size_t>(count));
    SampleCount = count;
    return Samples.data();
}

const std::vector<float>& Tracer::Weights(int samplesPerPixel)
{
    if (samplesPerPixel != weightsLength) {
        weights.resize(static_cast<size_t>(samplesPerPixel));
        for (int i = 0; i < samplesPerPixel; ++i) {
            const auto c = static_cast<float>(std::cos(i * std::numbers::pi / (2.0 * samplesPerPixel)));
            weights[static_cast<size_t>(i)] = c * c;
        }
        weightsLength = samplesPerPixel;
    }
    return weights;
}

// One tone, every pixel shaped from the level before to its own along cos².
void Tracer::ShapedPixels(float frequency, int samplesPerPixel, bool psk)
{
    if (samplesPerPixel <= 0) {
        SampleCount = 0;
        return;
    }
    const float* w = Weights(samplesPerPixel).data();
    const long double step = PhaseStep(frequency);
    uint8_t* out = ReserveSamples(PixelCount * samplesPerPixel);
    for (int k = 0; k < PixelCount; ++k) {
        const float target = psk ? PskTarget(PixelList[static_cast<size_t>(k)], ToneLevel)
                                 : static_cast<float>(PixelList[static_cast<size_t>(k)]);
        for (int i = 0; i < samplesPerPixel; ++i) {
            TonePhase = Advance(TonePhase, step);
            const float amplitude = (1 - w[i]) * target + w[i] * ToneLevel;
            *out++ = ToSample(128.0 + amplitude * std::sin(static_cast<double>(TonePhase)));
        }
        ToneLevel = target;
    }
}

void Tracer::ModulateFeld(float frequency, int samplesPerPixel)
{
    ShapedPixels(frequency, samplesPerPixel, false);
}

void Tracer::ModulatePsk(float frequency, int samplesPerPixel)
{
    ShapedPixels(frequency, samplesPerPixel, true);
}

// FM Hell: full amplitude, the pixel value is the offset from the carrier.
void Tracer::ModulateFm(float frequency, int samplesPerPixel)
{
    uint8_t* out = ReserveSamples(PixelCount * samplesPerPixel);
    for (int k = 0; k < PixelCount; ++k) {
        const long double step = PhaseStep(frequency + static_cast<float>(PixelList[static_cast<size_t>(k)]));
        for (int i = 0; i < samplesPerPixel; ++i) {
            TonePhase = Advance(TonePhase, step);
            *out++ = ToSample(128.0 + FullLevel * std::sin(static_cast<double>(TonePhase)));
        }
    }
}

// MS-Duplo: FM with the pixel value as the absolute tone frequency.
void Tracer::ModulateMsDuplo()
{
    ModulateFm(0, MsDuploSamplesPerPixel);
}

// Hell 80: FSK with the tone switched at the pixel edge and the phase running
// on. Pixel k spans the samples from 22.5 k up to 22.5 (k + 1), so pixels
// alternate between 23 and 22 samples; a column (14 pixels) is exactly 315
// samples, so every character starts on a whole sample.
void Tracer::ModulateHell80(float frequency)
{
    auto firstSample = [](int pixel) { return (pixel * Hell80SamplesPerTwoPixels + 1) / 2; };
    uint8_t* out = ReserveSamples(firstSample(PixelCount));
    for (int k = 0; k < PixelCount; ++k) {
        const long double step = PhaseStep(frequency + static_cast<float>(PixelList[static_cast<size_t>(k)]));
        const int end = firstSample(k + 1);
        for (int i = firstSample(k); i < end; ++i) {
            TonePhase = Advance(TonePhase, step);
            *out++ = ToSample(128.0 + FullLevel * std::sin(static_cast<double>(TonePhase)));
        }
    }
}

// Duplo Hell: two shaped tones 245 Hz apart, each with its own list.
void Tracer::ModulateDuplo(float frequency)
{
    const float* w = Weights(DuploSamplesPerPixel).data();
    const long double step1 = PhaseStep(frequency);
    const long double step2 = PhaseStep(frequency + DuploToneSpacing);
    const int count = std::min(PixelCount, PixelCount2);
    uint8_t* out = ReserveSamples(count * DuploSamplesPerPixel);
    for (int k = 0; k < count; ++k) {
        const auto target1 = static_cast<float>(PixelList[static_cast<size_t>(k)]);
        const auto target2 = static_cast<float>(PixelList2[static_cast<size_t>(k)]);
        for (int i = 0; i < DuploSamplesPerPixel; ++i) {
            TonePhase = Advance(TonePhase, step1);
            TonePhase2 = Advance(TonePhase2, step2);
            const float a1 = (1 - w[i]) * target1 + w[i] * ToneLevel;
            const float a2 = (1 - w[i]) * target2 + w[i] * ToneLevel2;
            *out++ = ToSample(128.0 + 0.5 * (a1 * std::sin(static_cast<double>(TonePhase)) +
                                             a2 * std::sin(static_cast<double>(TonePhase2))));
        }
        ToneLevel = target1;
        ToneLevel2 = target2;
    }
}

// C/MT Hell: fourteen shaped tones 17.5 Hz apart, one per glyph row, summed.
// Sums beyond the byte range are clamped, not wrapped.
void Tracer::ModulateCmt(float frequency)
{
    const float* w = Weights(CmtSamplesPerColumn).data();
    const int columns = PixelCount;
    const int total = columns * CmtSamplesPerColumn;
    for (int t = 0; t < CmtTones; ++t) {
        auto& tone = ToneSamples[static_cast<size_t>(t)];
        if (tone.size() < static_cast<size_t>(total)) tone.resize(static_cast<size_t>(total));
        const long double step = PhaseStep(frequency + static_cast<float>(t - 7) * CmtToneSpacing);
        float& phase = TonePhases[static_cast<size_t>(t)];
        float& level = ToneLevels[static_cast<size_t>(t)];
        float* out = tone.data();
        for (int c = 0; c < columns; ++c) {
            const auto target = static_cast<float>(ToneTargets[static_cast<size_t>(t)][static_cast<size_t>(c)]);
            ToneCurrent[static_cast<size_t>(t)] = target;
            for (int j = 0; j < CmtSamplesPerColumn; ++j) {
                phase = Advance(phase, step);
                const float amplitude = (1 - w[j]) * target + w[j] * level;
                // The tone buffers hold floats, so a float sine loses nothing here
                // and keeps fourteen tones within the real-time budget.
                *out++ = amplitude * std::sin(phase);
            }
            level = target;
        }
    }
    uint8_t* out = ReserveSamples(total);
    for (int k = 0; k < total; ++k) {
        float sum = 0;
        for (const auto& tone : ToneSamples) sum += tone[static_cast<size_t>(k)];
        out[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(128.0 + 0.1 * sum), 0, 255));
    }
}

// CW: one Morse character as key-down (127) and key-up (0) pixels, shaped
// like the Hell pixels so that the keying has soft edges.
void Tracer::ModulateCw(unsigned char character, float frequency, float wordsPerMinute)
{
    if (!(wordsPerMinute > 0)) {
        SampleCount = 0;
        return;
    }
    const int samplesPerPixel = static_cast<int>(661500.0 / (47.0 * wordsPerMinute)) / 2;
    const unsigned char upper = character >= 'a' && character <= 'z' ? character - ('a' - 'A') : character;
    const std::string_view code = Morse.MorseLookup(upper);

    PixelCount = 0;
    auto append = [this](std::initializer_list<int> values) {
        ReservePixels(PixelCount + static_cast<int>(values.size()));
        for (int v : values) PixelList[static_cast<size_t>(PixelCount++)] = v;
    };
    for (char symbol : code) {
        if (symbol == '.')
            append({127, 127, 0, 0});
        else if (symbol == '-')
            append({127, 127, 127, 127, 127, 127, 0, 0});
        else
            append({0, 0, 0, 0, 0, 0});
    }
    append({0, 0, 0, 0});
    ShapedPixels(frequency, samplesPerPixel, false);
}

}  // namespace vestra
