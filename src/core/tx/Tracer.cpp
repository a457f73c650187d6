#include "core/tx/Tracer.h"

#include "core/modes/Hell80.h"
#include "core/rx/Phasor.h"
#include "core/rx/UpperVectorState.h"
#include "core/tx/CmtKernel.h"

#include <algorithm>
#include <cmath>
#include <complex>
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

// Phase advance per sample, worked out in extended precision and kept as a
// double: the float phase it moves on loses nothing by that, and the loop
// stays in vector registers.
double PhaseStep(float frequency)
{
    return static_cast<double>(TwoPi * frequency / SampleRate);
}

// One oscillator step: the phase is kept as a float and wrapped once past 16π.
inline float Advance(float phase, double step)
{
    constexpr auto Wrap = static_cast<double>(PhaseWrap);
    float next = static_cast<float>(phase + step);
    if (next > Wrap) next = static_cast<float>(next - Wrap);
    return next;
}

// The sine of a float phase accumulator that Advance moves on each sample,
// from a rotating phasor instead of a sine per sample. The phasor restarts
// from the accumulator every RestartInterval samples; a new step (FM) only
// changes its rotation, looked up among the last few steps. The accumulator
// is a copy, handed back by Phase() at the end: a reference into the Tracer
// would be reloaded after every sample written through a byte pointer.
constexpr int RestartInterval = 512;

class ToneOscillator {
public:
    explicit ToneOscillator(float phase) : phase(phase) {}
    float Phase() const { return phase; }
    double Next(double step)
    {
        phase = Advance(phase, step);
        if (step != currentStep) UseStep(step);
        if (++count >= RestartInterval) {
            rotor.Restart(static_cast<double>(phase));
            ClearUpperVectorState();
            count = 0;
        } else {
            rotor.Advance();
        }
        return rotor.Sin();
    }

private:
    static constexpr int Remembered = 8;
    void UseStep(double step)
    {
        currentStep = step;
        int i = 0;
        while (i < known && steps[i] != step) ++i;
        if (i == known) {
            i = known < Remembered ? known++ : next++ % Remembered;
            steps[i] = step;
            cosines[i] = std::cos(step);
            sines[i] = std::sin(step);
            ClearUpperVectorState();
        }
        rotor.SetStep(cosines[i], sines[i]);
    }

    float phase;
    Phasor rotor{0, 0};
    int count = RestartInterval - 1;  // the first sample starts the phasor
    double currentStep = -1;
    double steps[Remembered] = {};
    double cosines[Remembered] = {};
    double sines[Remembered] = {};
    int known = 0;
    int next = 0;
};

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
    // Room for long characters without touching the memory before a C/MT
    // character needs it.
    for (auto& tone : ToneSamples) tone.reserve(55125 + CmtMaxLanes);
    cmtSum.resize(CmtPaddedColumn);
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
    const double step = PhaseStep(frequency);
    uint8_t* out = ReserveSamples(PixelCount * samplesPerPixel);
    ToneOscillator tone(TonePhase);
    for (int k = 0; k < PixelCount; ++k) {
        const float target = psk ? PskTarget(PixelList[static_cast<size_t>(k)], ToneLevel)
                                 : static_cast<float>(PixelList[static_cast<size_t>(k)]);
        for (int i = 0; i < samplesPerPixel; ++i) {
            const float amplitude = (1 - w[i]) * target + w[i] * ToneLevel;
            *out++ = ToSample(128.0 + amplitude * tone.Next(step));
        }
        ToneLevel = target;
    }
    TonePhase = tone.Phase();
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
// Each pixel's samples are its starting phasor times the tone's turns (see
// ToneTurns.h); the phase accumulator moves on by the pixel's samples x step,
// in double precision, and restarts the phasor every few hundred samples.
void Tracer::ModulateFm(float frequency, int samplesPerPixel)
{
    if (samplesPerPixel <= 0) {
        SampleCount = 0;
        return;
    }
    using Complex = std::complex<double>;
    constexpr auto Wrap = static_cast<double>(PhaseWrap);
    uint8_t* __restrict out = ReserveSamples(PixelCount * samplesPerPixel);
    double phase = TonePhase;
    Complex start = std::polar(1.0, phase);
    ClearUpperVectorState();
    int sinceRestart = 0;
    for (int k = 0; k < PixelCount; ++k) {
        const float f = frequency + static_cast<float>(PixelList[static_cast<size_t>(k)]);
        const ToneTurn* turn = fmTurns.Find(f, samplesPerPixel);
        if (!turn) {
            turn = &fmTurns.Add(f, samplesPerPixel, PhaseStep(f));
            ClearUpperVectorState();
        }
        const double* __restrict re = turn->re.data();
        const double* __restrict im = turn->im.data();
        const double a = start.real(), b = start.imag();
        for (int i = 0; i < samplesPerPixel; ++i) out[i] = ToSample(128.0 + FullLevel * (a * im[i] + b * re[i]));
        out += samplesPerPixel;
        phase += samplesPerPixel * turn->step;
        while (phase > Wrap) phase -= Wrap;
        sinceRestart += samplesPerPixel;
        if (sinceRestart >= RestartInterval) {
            start = std::polar(1.0, phase);
            ClearUpperVectorState();
            sinceRestart = 0;
        } else {
            const double c = re[samplesPerPixel - 1], d = im[samplesPerPixel - 1];
            start = Complex(a * c - b * d, a * d + b * c);
        }
    }
    TonePhase = static_cast<float>(phase);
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
    ToneOscillator tone(TonePhase);
    for (int k = 0; k < PixelCount; ++k) {
        const double step = PhaseStep(frequency + static_cast<float>(PixelList[static_cast<size_t>(k)]));
        const int end = firstSample(k + 1);
        for (int i = firstSample(k); i < end; ++i) *out++ = ToSample(128.0 + FullLevel * tone.Next(step));
    }
    TonePhase = tone.Phase();
}

// Duplo Hell: two shaped tones 245 Hz apart, each with its own list.
void Tracer::ModulateDuplo(float frequency)
{
    const float* w = Weights(DuploSamplesPerPixel).data();
    const double step1 = PhaseStep(frequency);
    const double step2 = PhaseStep(frequency + DuploToneSpacing);
    const int count = std::min(PixelCount, PixelCount2);
    uint8_t* out = ReserveSamples(count * DuploSamplesPerPixel);
    ToneOscillator tone1(TonePhase);
    ToneOscillator tone2(TonePhase2);
    for (int k = 0; k < count; ++k) {
        const auto target1 = static_cast<float>(PixelList[static_cast<size_t>(k)]);
        const auto target2 = static_cast<float>(PixelList2[static_cast<size_t>(k)]);
        for (int i = 0; i < DuploSamplesPerPixel; ++i) {
            const float a1 = (1 - w[i]) * target1 + w[i] * ToneLevel;
            const float a2 = (1 - w[i]) * target2 + w[i] * ToneLevel2;
            *out++ = ToSample(128.0 + 0.5 * (a1 * tone1.Next(step1) + a2 * tone2.Next(step2)));
        }
        ToneLevel = target1;
        ToneLevel2 = target2;
    }
    TonePhase = tone1.Phase();
    TonePhase2 = tone2.Phase();
}

// C/MT Hell: fourteen shaped tones 17.5 Hz apart, one per glyph row, summed.
// Sums beyond the byte range are clamped, not wrapped. Each tone's phase is
// worked out in double precision from where the last character left it
// (phase + samples x step, wrapped into 0..16π), and its sine within a
// column comes from phasors started there (see CmtKernel.h).
void Tracer::ModulateCmt(float frequency)
{
    using Complex = std::complex<double>;
    static_assert(CmtPaddedColumn % CmtMaxLanes == 0 && CmtPaddedColumn >= CmtSamplesPerColumn);
    const CmtKernel& kernel = CmtColumns();
    const int lanes = kernel.lanes;
    const int columns = PixelCount;
    const int total = columns * CmtSamplesPerColumn;
    if (cmtKeep.empty()) {
        const float* w = Weights(CmtSamplesPerColumn).data();
        cmtKeep.assign(CmtPaddedColumn, 0.0f);
        cmtTake.assign(CmtPaddedColumn, 0.0f);
        for (int j = 0; j < CmtSamplesPerColumn; ++j) {
            cmtKeep[static_cast<size_t>(j)] = w[j];
            cmtTake[static_cast<size_t>(j)] = 1 - w[j];
        }
    }
    // The kernel writes whole vectors: room for one more behind the last column.
    for (auto& tone : ToneSamples)
        if (tone.size() < static_cast<size_t>(total + CmtMaxLanes))
            tone.resize(static_cast<size_t>(total + CmtMaxLanes));

    std::array<double, CmtTones> steps{};
    std::array<Complex, CmtTones> start{}, columnTurn{};
    std::array<std::array<Complex, CmtMaxLanes>, CmtTones> laneTurn{};
    std::array<CmtTone, CmtTones> tones{};
    for (int t = 0; t < CmtTones; ++t) {
        const auto i = static_cast<size_t>(t);
        steps[i] = PhaseStep(frequency + static_cast<float>(t - 7) * CmtToneSpacing);
        start[i] = std::polar(1.0, static_cast<double>(TonePhases[i]));
        columnTurn[i] = std::polar(1.0, CmtSamplesPerColumn * steps[i]);
        // Lane k starts at sample k, one step past the phase before it.
        const Complex one = std::polar(1.0, steps[i]);
        laneTurn[i][0] = one;
        for (int k = 1; k < lanes; ++k)
            laneTurn[i][static_cast<size_t>(k)] = laneTurn[i][static_cast<size_t>(k - 1)] * one;
        const Complex turn = laneTurn[i][static_cast<size_t>(lanes - 1)];
        tones[i].stepRe = static_cast<float>(turn.real());
        tones[i].stepIm = static_cast<float>(turn.imag());
    }
    ClearUpperVectorState();

    uint8_t* out = ReserveSamples(total);
    float* toneOut[CmtTones];
    for (int c = 0; c < columns; ++c) {
        const int first = c * CmtSamplesPerColumn;
        for (int t = 0; t < CmtTones; ++t) {
            const auto i = static_cast<size_t>(t);
            CmtTone& tone = tones[i];
            for (int k = 0; k < lanes; ++k) {
                const Complex z = start[i] * laneTurn[i][static_cast<size_t>(k)];
                tone.re[k] = static_cast<float>(z.real());
                tone.im[k] = static_cast<float>(z.imag());
            }
            tone.target = static_cast<float>(ToneTargets[i][static_cast<size_t>(c)]);
            tone.level = ToneLevels[i];
            ToneCurrent[i] = tone.target;
            toneOut[t] = ToneSamples[i].data() + first;
            start[i] *= columnTurn[i];
        }
        kernel.column(tones.data(), CmtTones, cmtKeep.data(), cmtTake.data(), CmtSamplesPerColumn, toneOut,
                      cmtSum.data());
        kernel.toBytes(cmtSum.data(), CmtSamplesPerColumn, out + first);
        for (int t = 0; t < CmtTones; ++t) ToneLevels[static_cast<size_t>(t)] = tones[static_cast<size_t>(t)].target;
    }
    for (int t = 0; t < CmtTones; ++t) {
        const auto i = static_cast<size_t>(t);
        constexpr auto Wrap = static_cast<double>(PhaseWrap);
        double phase = std::fmod(static_cast<double>(TonePhases[i]) + total * steps[i], Wrap);
        if (phase < 0) phase += Wrap;  // a tone below 0 Hz turns backwards
        TonePhases[i] = static_cast<float>(phase);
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
