/*
 * Checks the sample streams that TransmitChain and its Tracer produce in each modulation mode:
 * length per character, envelopes, tones, phase continuity and clamping. Most tests either call
 * TransmitChain::Modulate with a ModulationInput, or fill the Tracer's pixel or tone-target lists
 * and PixelCount by hand and then call one Modulate* method. In both cases the test then reads
 * back SampleCount samples. Samples are unsigned 8-bit values centred on 128. Ideal waves are
 * built at 11025 samples per second using k + 1, so sample k sits one phase step in. Several tests
 * keep one chain or Tracer across calls because phase and tone level carry from one character to
 * the next.
 */
#include "support/SignalMeasures.h"

#include "core/modes/ModeTable.h"
#include "core/tx/TransmitChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vestra {
namespace {

using test::PeakDeviation;
using test::PeakFrequency;
using test::TonePower;

// Takes the first SampleCount samples rather than the whole Samples buffer, so the length checked
// is what the last call produced.
std::vector<uint8_t> Samples(const Tracer& t)
{
    return {t.Samples.begin(), t.Samples.begin() + t.SampleCount};
}

// The caller keeps the chain, so state such as phase and tone level carries into the next call.
std::vector<uint8_t> Modulate(TransmitChain& chain, unsigned char c, ModulationInput in)
{
    chain.Modulate(c, in);
    return Samples(chain.tracer);
}

ModulationInput Mode(int mode)
{
    ModulationInput in;
    in.mode = mode;
    return in;
}

// Sample counts worked out from pixel lengths: a 7-column glyph of 14 rows
// at 45 samples per pixel is 4410 samples, and so on.
TEST(Modulators, EachModeGivesItsAirTimePerCharacter)
{
    struct Case {
        const char* name;
        unsigned char character;
        ModulationInput input;
        int samples;
    };
    // These are Feld runs at other pixel lengths: 360 is 8 times the usual 45, and 9 and 5 give
    // the 5X and 9X speeds. Each column still has 14 rows, so 1/8X is 14 × 360 = 5040 samples per
    // column.
    ModulationInput eighth = Mode(ModeFeld), x5 = Mode(ModeFeld), x9 = Mode(ModeFeld);
    eighth.samplesPerPixel = 360;
    x5.samplesPerPixel = 9;
    x9.samplesPerPixel = 5;
    // The CW cases count 319-sample pixels at 22 WPM. E takes 8 of them (2552) and 0 takes 44
    // (14036). An unknown character takes 10, the same as a space.
    const std::vector<Case> cases = {
        {"Feld 7 columns", 'H', Mode(ModeFeld), 4410},
        {"Feld tune bar", '|', Mode(ModeFeld), 4500},
        {"PSK 105 7 columns", 'H', Mode(ModePsk105), 7 * 630},
        {"PSK 245 7 columns", 'H', Mode(ModePsk245), 7 * 630},
        {"FM 105 7 columns", 'H', Mode(ModeFsk105), 7 * 630},
        {"FM 245 7 columns", 'H', Mode(ModeFsk245), 7 * 630},
        {"Duplo width 8", 'H', Mode(ModeDuplo), 4 * 1260},
        {"C/MT 7 columns", 'H', Mode(ModeCmt), 7 * 705},
        {"MS-Duplo 7 columns", 'H', Mode(ModeMsDuplo), 7 * 28},
        {"Hell 80 7 columns", 'H', Mode(ModeHell80), 7 * 315},
        {"Feld 1/8X", 'H', eighth, 7 * 5040},
        {"Feld 5X", 'H', x5, 7 * 126},
        {"Feld 9X", 'H', x9, 7 * 70},
        {"CW E at 22 WPM", 'E', Mode(ModeCw), 2552},
        {"CW 0 at 22 WPM", '0', Mode(ModeCw), 14036},
        {"CW unknown character", '#', Mode(ModeCw), 10 * 319},
    };
    for (const Case& c : cases) {
        TransmitChain chain;
        // Each case gets a fresh chain, so no carried-over state changes a length.
        EXPECT_EQ(Modulate(chain, c.character, c.input).size(), static_cast<size_t>(c.samples)) << c.name;
    }
}

TEST(Modulators, BuffersGrowForTheLongestCharacters)
{
    TransmitChain chain;
    ModulationInput slow = Mode(ModeFeld);
    slow.samplesPerPixel = 360;
    slow.dxMode = true;
    slow.slowTypeColumn = true;
    // The expected count is 8 columns × 2 × 14 rows × 360 samples, the longest Feld character
    // here.
    EXPECT_EQ(Modulate(chain, 'H', slow).size(), 8u * 2 * 14 * 360);

    ModulationInput cw = Mode(ModeCw);
    cw.cwSpeedWpm = 1;  // 7037 samples per pixel
    // This reuses the same chain. The '0' still takes 44 pixels, now 44 × 7037 = 309628 samples.
    EXPECT_EQ(Modulate(chain, '0', cw).size(), 44u * 7037);
    cw.cwSpeedWpm = 0;
    // A speed of 0 yields an empty output, not the previous call's length.
    EXPECT_EQ(Modulate(chain, '0', cw).size(), 0u);

    ModulationInput cmt = Mode(ModeCmt);
    cmt.dxMode = true;
    cmt.font.name = "DejaVu Sans";
    cmt.font.pointSize = 32;
    // A system font at 32 points draws this glyph wider than the built-in ones. Its length is only
    // bounded, but it must be whole 705-sample columns.
    const size_t wide = Modulate(chain, 'W', cmt).size();
    EXPECT_GT(wide, 55125u);
    EXPECT_EQ(wide % 705, 0u);
}

TEST(Modulators, CwKeysDotsAndDashesWithHalfDotEdges)
{
    TransmitChain chain;
    // A lower-case e gives the same 2552 samples as E: 8 pixels of 319.
    const auto e = Modulate(chain, 'e', Mode(ModeCw));
    ASSERT_EQ(e.size(), 2552u);
    EXPECT_GE(PeakDeviation(e, 300, 638), 120);     // key down for one dot
    EXPECT_LT(PeakDeviation(e, 900, 957), 15);      // fading over the next pixel
    EXPECT_EQ(PeakDeviation(e, 957, e.size()), 0);  // then silence

    struct Case {
        unsigned char character;
        const char* code;
    };
    const std::vector<Case> codes = {{'\'', ".----."}, {'_', "..--.-"}, {0xD1, "--..--"},
                                     {0xF1, "--..--"}, {'A', ".-"},     {'0', "-----"}};
    // MorseLookup is checked directly. The codes 0xD1 and 0xF1 give the same sequence.
    for (const Case& c : codes) EXPECT_EQ(chain.tracer.Morse.MorseLookup(c.character), c.code) << c.character;
    // A character without a code maps to a single-space string, which matches the 10-pixel length
    // of the unknown-character case.
    EXPECT_EQ(chain.tracer.Morse.MorseLookup('@'), " ");
    // A space is pure silence: every sample sits at the 128 midpoint.
    EXPECT_EQ(Modulate(chain, ' ', Mode(ModeCw)), std::vector<uint8_t>(3190, 128));
}

TEST(Modulators, PhaseRunsOnAcrossCharactersWithoutAJump)
{
    TransmitChain chain;
    ModulationInput in = Mode(ModeFeld);
    // Two tune bars from one chain are joined end to end, so a phase restart at the boundary
    // (sample 4500) would show as a large error.
    std::vector<uint8_t> s = Modulate(chain, '|', in);
    const auto second = Modulate(chain, '|', in);
    s.insert(s.end(), second.begin(), second.end());
    // After the first rise the carrier is one continuous sine.
    double worst = 0;
    // The loop starts at 45 to skip the first pixel, whose amplitude is still rising from 0.
    for (size_t k = 45; k < s.size(); ++k) {
        const double ideal = 128 + 127 * std::sin(2 * std::numbers::pi * 1300 * static_cast<double>(k + 1) / 11025);
        worst = std::max(worst, std::abs(s[k] - ideal));
    }
    // Three levels allow for 8-bit rounding, while a phase jump could cost up to 254.
    EXPECT_LT(worst, 3.0);
}

TEST(Modulators, FeldPixelsRiseAlongRaisedCosine)
{
    TransmitChain chain;
    Tracer& t = chain.tracer;
    // The pixel list is filled by hand: a white pixel (0), then a black one (127), 45 samples
    // each, with no glyph drawn.
    t.PixelList[0] = 0;
    t.PixelList[1] = 127;
    t.PixelCount = 2;
    t.ModulateFeld(1300, 45);
    const auto s = Samples(t);
    EXPECT_EQ(PeakDeviation(s, 0, 46), 0);  // the white pixel, and the black one starts at level 0
    for (int i = 1; i < 45; ++i) {
        // The bound is 127·sin²(iπ/90), written as 1 − cos², which reaches full level after 45
        // samples. At i = 22, cos(44°) ≈ 0.719 gives about 61 levels, plus 1 for rounding.
        const double c = std::cos(i * std::numbers::pi / 90);
        const double envelope = (1 - c * c) * 127;
        EXPECT_LE(std::abs(s[static_cast<size_t>(45 + i)] - 128), envelope + 1) << i;
    }
    // Late in the black pixel the carrier must be near full amplitude, at least 118 of 127.
    EXPECT_GE(PeakDeviation(s, 80, 90), 118);
}

// Correlation of a pixel's last samples with the ideal carrier: its sign is
// the carrier phase.
double PhaseSign(const std::vector<uint8_t>& s, size_t pixel, int n, double f)
{
    // Only the last 20 samples of the pixel are used, after any mid-pixel transition. So n must be
    // at least 20, and s must hold the whole pixel.
    double sum = 0;
    for (size_t k = pixel * n + n - 20; k < (pixel + 1) * n; ++k)
        sum += (s[k] - 128.0) * std::sin(2 * std::numbers::pi * f * static_cast<double>(k + 1) / 11025);
    return sum;
}

TEST(Modulators, PskReversesThePhaseOnBackgroundAndKeepsItOnInk)
{
    TransmitChain chain;
    Tracer& t = chain.tracer;
    // The pixel values are signed levels: one -127, then six 127s, then two -127s.
    const std::vector<int> pixels = {-127, 127, 127, 127, 127, 127, 127, -127, -127};
    std::copy(pixels.begin(), pixels.end(), t.PixelList.begin());
    t.PixelCount = static_cast<int>(pixels.size());
    t.ModulatePsk(1000, 105);
    const auto s = Samples(t);
    std::vector<int> signs;
    for (size_t p = 0; p < pixels.size(); ++p) signs.push_back(PhaseSign(s, p, 105, 1000) > 0 ? 1 : -1);
    // The sign alternates through the run of 127 pixels, turns to -1 on the first -127 after them,
    // and stays there.
    EXPECT_EQ(signs, (std::vector<int>{-1, 1, -1, 1, -1, 1, -1, -1, -1}));
    // The window [p·105 + 52, p·105 + 53) is the middle sample of a 105-sample pixel.
    for (size_t p = 1; p <= 6; ++p)  // each reversal passes through zero mid-pixel
        EXPECT_LE(PeakDeviation(s, p * 105 + 52, p * 105 + 53), 3) << p;
}

TEST(Modulators, PskStartsFromTheLevelFeldLeft)
{
    TransmitChain chain;
    chain.Modulate(' ', Mode(ModeFeld));  // level 0 after silence
    Tracer& t = chain.tracer;
    t.PixelList[0] = 127;
    t.PixelCount = 1;
    // ToneLevel is the signed level left by the last pixel, and PSK starts from it. After one 127
    // pixel of 45 samples it has reached 127.
    t.ModulatePsk(1300, 45);
    EXPECT_EQ(t.ToneLevel, 127);
    // Resetting the level by hand checks the negative side: from 0, one -127 pixel ends at -127.
    t.ToneLevel = 0;
    t.PixelList[0] = -127;
    t.ModulatePsk(1300, 45);
    EXPECT_EQ(t.ToneLevel, -127);
}

TEST(Modulators, FrequencyModesSendTheirTones)
{
    struct Case {
        const char* name;
        int pixel;
        int samplesPerPixel;
        void (*run)(Tracer&);
        double expected;
    };
    // In FM the pixel value is a frequency offset added to the carrier, for example 1000 + 52 =
    // 1052 Hz. Hell 80 adds it the same way (1000 + 300 = 1300). MS-Duplo uses the pixel value
    // itself as the tone.
    const std::vector<Case> cases = {
        {"FM 105 ink", 0, 105, [](Tracer& t) { t.ModulateFm(1000, 105); }, 1000},
        {"FM 105 background", 52, 105, [](Tracer& t) { t.ModulateFm(1000, 105); }, 1052},
        {"FM 245 ink, shift /4", 30, 45, [](Tracer& t) { t.ModulateFm(1000, 45); }, 1030},
        {"FM 245 background, shift /4", 91, 45, [](Tracer& t) { t.ModulateFm(1000, 45); }, 1091},
        {"MS-Duplo ink", 700, 2, [](Tracer& t) { t.ModulateMsDuplo(); }, 700},
        {"MS-Duplo background", 2056, 2, [](Tracer& t) { t.ModulateMsDuplo(); }, 2056},
        {"Hell 80 ink", 0, 22, [](Tracer& t) { t.ModulateHell80(1000); }, 1000},
        {"Hell 80 background", 300, 22, [](Tracer& t) { t.ModulateHell80(1000); }, 1300},
    };
    for (const Case& c : cases) {
        Tracer t;
        // This is integer division: at 105 samples per pixel it gives 105 pixels, 11025 samples.
        const int count = 11025 / c.samplesPerPixel;  // one second
        t.ReservePixels(count);
        std::fill_n(t.PixelList.begin(), count, c.pixel);
        t.PixelCount = count;
        c.run(t);
        const auto s = Samples(t);
        // PeakFrequency looks only within ±60 Hz of the expected tone, which must come out within
        // 1 Hz. A deviation of 126 or more shows full amplitude.
        EXPECT_NEAR(PeakFrequency(s, 0, s.size(), c.expected - 60, c.expected + 60), c.expected, 1.0) << c.name;
        EXPECT_GE(PeakDeviation(s, 0, s.size()), 126) << c.name;
    }
    Tracer t;
    t.SetFmShiftDivisor(4);
    // With divisor 4, the 122.5 Hz shift splits into 122.5 / 4 = 30.625 below and 122.5 − 30.625 =
    // 91.875 above.
    EXPECT_FLOAT_EQ(t.FmLowOffset, 30.625f);
    EXPECT_FLOAT_EQ(t.FmHighOffset, 91.875f);
    // A divisor of 0 is accepted and puts the whole shift on the high side.
    t.SetFmShiftDivisor(0);
    EXPECT_FLOAT_EQ(t.FmLowOffset, 0);
    EXPECT_FLOAT_EQ(t.FmHighOffset, 122.5f);
}

// Hell 80 keys between its tones at the pixel edges, 22.5 samples apart,
// with full amplitude and the phase running on: one continuous FSK wave.
TEST(Modulators, Hell80SwitchesToneAtEveryPixelEdgeWithoutAPhaseJump)
{
    TransmitChain chain;
    Tracer& t = chain.tracer;
    // These are 28 Hell 80 pixels, 0 for the base tone and 300 for the offset one, filling two
    // 14-pixel columns.
    const std::vector<int> pixels = {0, 300, 300, 0,   300, 0, 0,   0,   300, 300, 0, 300, 0,   300,
                                     0, 0,   300, 300, 300, 0, 300, 300, 0,   0,   0, 300, 300, 0};
    std::copy(pixels.begin(), pixels.end(), t.PixelList.begin());
    t.PixelCount = static_cast<int>(pixels.size());
    t.ModulateHell80(1000);
    const auto s = Samples(t);
    // Each column is 315 samples.
    ASSERT_EQ(s.size(), 2u * 315);  // two columns
    double phase = 0, worst = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        // Since 315 / 14 = 22.5 samples per pixel, the edges fall between samples. k / 22.5
        // rounded down gives the pixel that sample k belongs to.
        const auto pixel = static_cast<size_t>(static_cast<double>(k) / 22.5);
        // The ideal phase is accumulated per sample rather than computed as frequency × time, so
        // the reference wave itself stays continuous at each tone change.
        phase += 2 * std::numbers::pi * (1000 + pixels[pixel]) / 11025;
        worst = std::max(worst, std::abs(s[k] - (128 + 127 * std::sin(phase))));
    }
    EXPECT_LT(worst, 2.0);
}

// FM Hell and MS-Duplo key between their tones at the pixel edges with the
// phase running on, within a character and from one character to the next:
// one continuous FSK wave however the pixels fall.
TEST(Modulators, FmKeysItsTonesWithoutAPhaseJumpAcrossCharacters)
{
    struct Case {
        const char* name;
        float frequency;
        int samplesPerPixel;
        int ink, background;
    };
    const std::vector<Case> cases = {
        {"FM 105", 1000, 105, 0, 52},
        {"FM 245", 1000, 45, 0, 122},
        {"MS-Duplo", 0, 2, 700, 2056},
    };
    for (const Case& c : cases) {
        Tracer t;
        std::vector<int> pixels;
        std::vector<uint8_t> s;
        // One Tracer serves all 40 characters, so the phase must carry over between ModulateFm
        // calls. ReservePixels runs before each refill of the pixel list.
        for (int character = 0; character < 40; ++character) {
            t.ReservePixels(28);
            for (int k = 0; k < 28; ++k) {
                // (k·7 + character·3) mod 5 < 2 makes 2 pixels in 5 ink, in a pattern that shifts
                // with each character, so tone changes fall at many different phases.
                const int pixel = (k * 7 + character * 3) % 5 < 2 ? c.ink : c.background;
                t.PixelList[static_cast<size_t>(k)] = pixel;
                pixels.push_back(pixel);
            }
            t.PixelCount = 28;
            // MS-Duplo runs through ModulateFm here with a 0 Hz carrier, so the pixel values alone
            // are the tones.
            t.ModulateFm(c.frequency, c.samplesPerPixel);
            const auto samples = Samples(t);
            s.insert(s.end(), samples.begin(), samples.end());
        }
        ASSERT_EQ(s.size(), pixels.size() * static_cast<size_t>(c.samplesPerPixel)) << c.name;
        double phase = 0, worst = 0;
        for (size_t k = 0; k < s.size(); ++k) {
            // pixels keeps every pixel sent, in order, so sample k's tone is pixels[k /
            // samplesPerPixel].
            phase += 2 * std::numbers::pi * (c.frequency + pixels[k / static_cast<size_t>(c.samplesPerPixel)]) / 11025;
            worst = std::max(worst, std::abs(s[k] - (128 + 127 * std::sin(phase))));
        }
        EXPECT_LT(worst, 1.5) << c.name;
    }
}

TEST(Modulators, DuploSendsEachListOnItsOwnTone)
{
    // When second is true, the ink goes in PixelList2 instead. Its tone lies 245 Hz above the
    // first list's 1000 Hz.
    for (bool second : {false, true}) {
        Tracer t;
        std::fill_n(t.PixelList.begin(), 200, second ? 0 : 127);
        std::fill_n(t.PixelList2.begin(), 200, second ? 127 : 0);
        t.PixelCount = t.PixelCount2 = 200;
        t.ModulateDuplo(1000);
        const auto s = Samples(t);
        // The output is 200 pixels of 90 samples each.
        ASSERT_EQ(s.size(), 200u * 90);
        // Measurement starts at sample 90, past the first pixel's rise.
        EXPECT_NEAR(PeakFrequency(s, 90, s.size(), 800, 1500), second ? 1245 : 1000, 1.0);
        EXPECT_NEAR(PeakDeviation(s, 90, s.size()), 63, 1);  // half amplitude per tone
    }
}

TEST(Modulators, CmtTonesSpanFromMinus122p5ToPlus105AndSumsAreClamped)
{
    // Tone indices 0, 7 and 13 are the lowest, the one on the carrier, and the highest.
    for (int tone : {0, 7, 13}) {
        Tracer t;
        t.ReservePixels(20);
        for (int c = 0; c < 20; ++c) t.ToneTargets[static_cast<size_t>(tone)][static_cast<size_t>(c)] = 127;
        t.PixelCount = 20;
        t.ModulateCmt(1300);
        const auto s = Samples(t);
        ASSERT_EQ(s.size(), 20u * 705);
        // Tone n sits (n − 7) × 17.5 Hz from the carrier. Index 0 gives 1300 − 122.5 = 1177.5 Hz,
        // and index 13 gives 1300 + 105 = 1405 Hz.
        EXPECT_NEAR(PeakFrequency(s, 705, s.size(), 1100, 1500), 1300 + (tone - 7) * 17.5, 1.0) << tone;
    }

    Tracer t;
    t.ReservePixels(10);
    // Every tone is at full level at once, so the scaled sum passes the 8-bit range in both
    // directions.
    for (auto& list : t.ToneTargets) std::fill_n(list.begin(), 10, 127);
    t.PixelCount = 10;
    t.ModulateCmt(1300);
    const auto s = Samples(t);
    int clampedHigh = 0, clampedLow = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        float sum = 0;
        for (const auto& tone : t.ToneSamples) sum += tone[k];
        // The output is 128 plus 0.1 times the sum of ToneSamples. Where that would pass 255 or
        // fall below 0, the sample must sit at the limit instead.
        if (0.1 * sum >= 127) {
            EXPECT_EQ(s[k], 255) << k;
            ++clampedHigh;
        } else if (0.1 * sum <= -128) {
            EXPECT_EQ(s[k], 0) << k;
            ++clampedLow;
        }
    }
    EXPECT_GT(clampedHigh, 0);
    EXPECT_GT(clampedLow, 0);
}

// C/MT keeps every tone's phase from character to character: three
// characters of steady tones are one sum of sines started at phase 0, through
// some hundred wraps of the phase; a tone below 0 Hz turns backwards, its
// phase still kept within 0..16π.
TEST(Modulators, CmtTonesRunOnAcrossCharactersWithoutAJump)
{
    struct Case {
        float frequency;
        std::vector<int> tones;
    };
    // At 110 Hz, index 0 is 110 − 122.5 = −12.5 Hz, below zero, while index 1 is 5 Hz and index 13
    // is 215 Hz.
    const std::vector<Case> cases = {{1300, {2, 7, 13}}, {110, {0, 1, 13}}};
    for (const Case& c : cases) {
        Tracer t;
        std::vector<uint8_t> s;
        for (int character = 0; character < 3; ++character) {
            t.ReservePixels(4);
            for (int tone : c.tones) std::fill_n(t.ToneTargets[static_cast<size_t>(tone)].begin(), 4, 127);
            t.PixelCount = 4;
            t.ModulateCmt(c.frequency);
            const auto samples = Samples(t);
            s.insert(s.end(), samples.begin(), samples.end());
        }
        ASSERT_EQ(s.size(), 3u * 4 * 705);
        double worst = 0;
        for (size_t k = 705; k < s.size(); ++k) {  // after the first column's rise
            double sum = 0;
            for (int tone : c.tones)
                sum += 127 * std::sin(2 * std::numbers::pi * (c.frequency + (tone - 7) * 17.5) *
                                      static_cast<double>(k + 1) / 11025);
            // This uses the same 0.1 scaling and 128 offset as the clamp test. Three tones peak at
            // 0.1 × 3 × 127 ≈ 38 levels, far from the limits.
            worst = std::max(worst, std::abs(s[k] - (128 + 0.1 * sum)));
        }
        EXPECT_LT(worst, 1.5) << c.frequency;
        for (float phase : t.TonePhases) {
            EXPECT_GE(phase, 0) << c.frequency;
            EXPECT_LE(phase, 16 * std::numbers::pi) << c.frequency;
        }
    }
}

}  // namespace
}  // namespace vestra
