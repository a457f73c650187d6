// The receive aids: automatic level, input level meter and frequency control.
#include "support/RxFixture.h"

#include <random>

namespace vestra::test {
namespace {

std::vector<uint8_t> Noise(double deviation, int n, unsigned seed = 99)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0, deviation);
    std::vector<uint8_t> out(static_cast<size_t>(n));
    for (uint8_t& s : out) s = ToByte(gauss(random));
    return out;
}

struct ReceiveQuality : RxFixture {};

// With the automatic level off the painter shows every intensity as it
// comes, however loud the signal before it was.
TEST_F(ReceiveQuality, AutoLevelOffPaintsIntensitiesAsTheyCome)
{
    t.settings.AutoLevel = false;
    for (int i = 0; i < 2000; ++i) t.receiver.PaintPixel(2000);  // a loud carrier before
    for (const int v : {0, 1, 40, 128, 254, 255, 256, 1000}) {
        t.receiver.chain.display.RowIndex = 0;
        const int x = t.receiver.chain.display.ColumnX;
        const int y = H() - 2 * t.modes.RowsPerColumn;
        t.receiver.PaintPixel(v);
        EXPECT_EQ(Darkness(x, y), std::min(v, 255)) << "intensity " << v;
    }
}

struct LevelCase {
    const char* name;
    int mode;
    bool autoLevel;
    double amplitude;  // of the carrier, sample steps
    int low, high;     // darkness of its steady pixels
};

class AutoLevelSteadyCarrier : public RxFixture, public testing::WithParamInterface<LevelCase> {};

// A steady carrier, read after the level has settled: the automatic level
// paints it full black from -36 dBFS up, and leaves the decision modes alone.
TEST_P(AutoLevelSteadyCarrier, PaintsTheCarrier)
{
    const LevelCase& c = GetParam();
    t.settings.AutoLevel = c.autoLevel;
    t.modes.SwitchMode(c.mode);
    Feed(Tone(1000, c.amplitude, 11025 * 4));
    const int x = t.receiver.chain.display.ColumnX - 1;
    for (int r = 0; r < t.modes.RowsPerColumn; ++r) {
        const int dark = Darkness(x, H() - 2 * t.modes.RowsPerColumn + r);
        EXPECT_GE(dark, c.low) << "row " << r;
        EXPECT_LE(dark, c.high) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoLevelSteadyCarrier,
                         testing::Values(
                             // A Feld pixel is 16 times the amplitude: 4 steps (-30 dBFS) give 64.
                             LevelCase{"FeldWeakFixed", ModeFeld, false, 4, 40, 70},
                             LevelCase{"FeldWeakLevelled", ModeFeld, true, 4, 250, 255},
                             LevelCase{"FeldLoudLevelled", ModeFeld, true, 120, 250, 255},
                             LevelCase{"CwWeakLevelled", ModeCw, true, 3, 250, 255},
                             LevelCase{"PskUntouched", ModePsk105, true, 2, 240, 255}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Noise alone, as a receiver gives it between signals, is not stretched to
// black: the floor holds its gain down. Measured mean darkness of noise of
// deviation 3, 6 and 12 steps: 2, 47 and 149 (above the floor the noise's
// own peaks set the gain, as a signal's would).
TEST_F(ReceiveQuality, AutoLevelKeepsQuietNoiseLight)
{
    t.settings.AutoLevel = true;
    Feed(Noise(6, 11025 * 6));
    double sum = 0;
    int n = 0;
    const int top = H() - 2 * t.modes.RowsPerColumn;
    for (int x = 20; x < t.receiver.chain.display.ColumnX - 1; ++x)
        for (int r = 0; r < t.modes.RowsPerColumn; ++r, ++n) sum += Darkness(x, top + r);
    ASSERT_GT(n, 1000);
    EXPECT_LT(sum / n, 64);
}

TEST_F(ReceiveQuality, InputLevelMeterShowsThePeakOfTheLastSecond)
{
    struct Case {
        std::vector<uint8_t> audio;
        const char* text;
        bool clipping;
    };
    const Case cases[] = {
        {Silence(11100), "In: < -42 dBFS", false},
        {Tone(1000, 32, 11100), "In: -12 dBFS", false},
        {Tone(1000, 126, 11100), "In: 0 dBFS", false},
        {Tone(1000, 200, 11100), "In: 0 dBFS", true},
    };
    EXPECT_EQ(InputLevelText(-1), QStringLiteral("In: --"));
    for (const Case& c : cases) {
        Feed(c.audio);
        EXPECT_EQ(t.Status().inputLevel, QString::fromLatin1(c.text));
        EXPECT_EQ(t.Status().inputClipping, c.clipping) << c.text;
    }
}

struct AfcCase {
    const char* name;
    int mode;
    double signalHz;  // a steady carrier, or nothing below 0
    double tunedHz;
    double lowHz, highHz;  // where the tuning ends after the run
};

class FrequencyControl : public RxFixture, public testing::WithParamInterface<AfcCase> {};

// Noise alone moves nothing, a carrier near the tuning is found, and the
// tuning never leaves 100..2700 Hz.
TEST_P(FrequencyControl, FollowsOnlyASignal)
{
    const AfcCase& c = GetParam();
    t.modes.SwitchMode(c.mode);
    t.modes.SetEditFreqText(QString::number(c.tunedHz));
    t.modes.SetAfc(true);
    const int n = 11025 * (c.signalHz < 0 ? 30 : 5);
    std::vector<uint8_t> audio = Noise(20, n);
    if (c.signalHz > 0) {
        const std::vector<uint8_t> tone = Tone(c.signalHz, 60, n);
        for (size_t i = 0; i < audio.size(); ++i) audio[i] = ToByte(audio[i] - 128 + tone[i] - 128);
    }
    Feed(audio);
    EXPECT_GE(t.settings.Frequency, c.lowHz);
    EXPECT_LE(t.settings.Frequency, c.highHz);
    // The box and the markers follow the tuning.
    EXPECT_EQ(t.modes.EditFreq, FormatFrequency(t.settings.Frequency));
    EXPECT_FLOAT_EQ(t.modes.SpectrumUpperMarker - t.settings.Frequency,
                    ModeTable[static_cast<size_t>(c.mode)].upperMarker);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrequencyControl,
                         testing::Values(AfcCase{"FeldNoise", ModeFeld, -1, 1000, 997, 1003},
                                         AfcCase{"Fm105Noise", ModeFsk105, -1, 1000, 997, 1003},
                                         AfcCase{"Psk245Noise", ModePsk245, -1, 1000, 997, 1003},
                                         AfcCase{"CwNoise", ModeCw, -1, 1000, 997, 1003},
                                         AfcCase{"FeldCarrierAbove", ModeFeld, 1045, 1000, 1044, 1046},
                                         AfcCase{"CwCarrierBelow", ModeCw, 960, 1000, 959, 961},
                                         AfcCase{"PskCarrierAbove", ModePsk105, 1030, 1000, 1029, 1031},
                                         AfcCase{"KeptAbove100Hz", ModeFeld, 80, 120, 101, 120}),
                         [](const testing::TestParamInfo<AfcCase>& info) { return std::string(info.param.name); });

TEST_F(ReceiveQuality, FrequencyControlOffLeavesTheTuning)
{
    t.modes.SetAfc(false);
    const int changes = view.frequencyTextChanges;
    Feed(Tone(1040, 60, 11025 * 3));
    EXPECT_FLOAT_EQ(t.settings.Frequency, 1000);
    EXPECT_EQ(view.frequencyTextChanges, changes);
}

}  // namespace
}  // namespace vestra::test
