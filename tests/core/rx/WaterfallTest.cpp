#include "support/RxFixture.h"

#include "core/rx/Waterfall.h"

#include <algorithm>
#include <cmath>

namespace vestra::test {
namespace {

struct WaterfallFixture : RxFixture {
    void SetUp() override
    {
        t.settings.FFTEnabled = true;
        t.receiver.SetWaterfallImageSize(125, 400);
    }
    QRgb At(int x, int y) const { return t.receiver.WaterfallImage().pixel(x, y); }
    int Brightest(int x) const
    {
        int best = 0;
        for (int y = 0; y < t.receiver.WaterfallImage().height(); ++y)
            if (qGreen(At(x, y)) > qGreen(At(x, best))) best = y;
        return best;
    }
};

TEST_F(WaterfallFixture, AToneShowsAtItsRowWithTheMarkers)
{
    t.modes.SetEditFreqText(QStringLiteral("1300"));
    Feed(Tone(1500, 60, 2 * 512 * 3));
    EXPECT_EQ(view.waterfallRepaints, 3);
    const int x = 124;
    // Row from the bottom: 1500 Hz of 2756 over 400 rows.
    const int toneRow = 400 - 1 - static_cast<int>(1500.0 / 2756 * 400);
    EXPECT_NEAR(Brightest(x - 1), toneRow, 2);
    // 400 rows for 256 bins: 400 - (1300 / 2756 * 400 + 1 / 2) - 1 = 209.8
    EXPECT_EQ(At(x, 209), qRgb(255, 0, 0));
    EXPECT_EQ(At(x, 200), qRgb(0, 0x99, 0xFF));     // 1361.25 Hz: 200.9
    EXPECT_EQ(At(x, 218), qRgb(0, 0x99, 0xFF));     // 1238.75 Hz: 218.7
    EXPECT_EQ(qRed(At(x, 20)), qGreen(At(x, 20)));  // no overload: grey
}

TEST_F(WaterfallFixture, ResizingScalesTheRowsAndKeepsTheNewestColumnsRight)
{
    t.modes.SetEditFreqText(QStringLiteral("1300"));
    Feed(Tone(1500, 60, 2 * 512 * 130));  // more columns than the picture is wide
    const QImage before = t.receiver.WaterfallImage();
    const int toneRow = Brightest(123);

    t.receiver.SetWaterfallImageSize(60, 200);  // narrower and half as high
    ASSERT_EQ(t.receiver.WaterfallImage().size(), QSize(60, 200));
    EXPECT_NEAR(Brightest(58), toneRow / 2, 1);  // the tone stays on its frequency

    t.receiver.SetWaterfallImageSize(200, 200);  // wider: new room on the left is black
    for (int y = 0; y < 200; y += 7) EXPECT_EQ(At(0, y), qRgb(0, 0, 0)) << y;
    EXPECT_NEAR(Brightest(198), toneRow / 2, 1);
    EXPECT_EQ(before.size(), QSize(125, 400));
}

TEST(WaterfallMarkers, CentredInTheRowsOfTheirBin)
{
    // y = H - (f / 2756 * H + (H / 256) / 2) - 1 for 256 bins, H / 256 in whole rows.
    const struct {
        int height;
        float hz;
        int row;
    } cases[] = {
        {100, 1300, 51},   // fewer rows than bins: no offset, 51.8
        {400, 1300, 209},  // one row per bin, half a row up: 209.8
        {768, 1000, 486},  // three rows per bin, a row and a half up: 486.8
    };
    for (const auto& c : cases) {
        WaterfallPicture picture(4, c.height, 0xFF000000);
        SpectrumAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Resize(512));
        const float q = c.hz / WaterfallTopHz;
        DrawSpectrumColumn(analyzer, picture, 256, 0, 0, q, 512);
        std::vector<int> red;
        for (int y = 0; y < c.height; ++y)
            if (picture.Image().pixel(3, y) == qRgb(255, 0, 0)) red.push_back(y);
        EXPECT_EQ(red, std::vector<int>{c.row}) << c.height;
    }
}

TEST(WaterfallLevels, LogScaleFollowsTheNaturalLogarithm)
{
    // One row per bin: row r (from the bottom) shows 27 (log(m[r-1]+1) / 4
    // + log(m[r]+1) + log(m[r+1]+1) / 4), two thirds of it as the grey level.
    // Magnitudes from 0 to beyond full scale; levels within one of that.
    constexpr int Bins = 256;
    WaterfallPicture picture(2, Bins, 0xFF000000);
    SpectrumAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Resize(2 * Bins));
    analyzer.logScale = true;
    for (int i = 0; i < Bins; ++i) analyzer.magnitudes[Bins + i] = i == 0 ? 0 : std::pow(1.06f, float(i)) - 1;
    DrawSpectrumColumn(analyzer, picture, Bins, -1, -1, -1, 2 * Bins);
    auto level = [&](int bin) { return std::log(analyzer.magnitudes[Bins + bin] + 1); };
    for (int row = 0; row < Bins; ++row) {
        const float sum =
            27 * (0.25f * level(std::max(row - 1, 0)) + level(row) + 0.25f * level(std::min(row + 1, Bins - 1)));
        const int expected = std::min(static_cast<int>(sum) * 2 / 3, 255);
        const QRgb shown = picture.Image().pixel(1, Bins - 1 - row);
        EXPECT_NEAR(qGreen(shown), expected, 1) << row;
        EXPECT_EQ(qRed(shown), qGreen(shown)) << row;
    }
}

TEST_F(WaterfallFixture, ScalesAndOverloadTint)
{
    std::vector<uint8_t> withPeak = Silence(2 * 512);
    withPeak[100] = withPeak[101] = 0;  // a half-rate sample of 0 reaches -128
    const struct {
        bool log;
        bool overload;
        QRgb silence;  // colour of a silent bin far from the peak's energy
    } cases[] = {{true, false, qRgb(0, 0, 0)}, {false, false, qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        t.settings.FFTLog = c.log;
        Feed(Silence(2 * 512));
        EXPECT_EQ(At(124, 200), c.silence) << c.log;
    }
    t.settings.FFTLog = true;
    Feed(withPeak);
    for (int y : {0, 150, 399})
        EXPECT_EQ(qRed(At(124, y)), 255) << y;  // red stays full, the level shows in green and blue
    EXPECT_LT(qGreen(At(124, 399)), 255);
    t.settings.FFTLog = false;
    Feed(withPeak);
    for (int y : {0, 150, 399}) {
        EXPECT_EQ(qGreen(At(124, y)), 0) << y;  // linear overload: red only
        EXPECT_EQ(qBlue(At(124, y)), 0) << y;
    }
    Feed(Silence(2 * 512));
    EXPECT_EQ(At(124, 200), qRgb(255, 255, 255));  // the next column is clean again
}

TEST_F(WaterfallFixture, IntervalBeyondTheSizeDrawsOncePerBuffer)
{
    t.settings.FFTInterval = 1024;
    Feed(Silence(2 * 2048));
    EXPECT_EQ(view.waterfallRepaints, 4);
}

TEST_F(WaterfallFixture, AColumnAtEveryMultipleOfTheIntervalWhateverTheBlocks)
{
    // Intervals that do not divide the transform, fed in blocks that end
    // between columns: a column wherever the write position, after a sample,
    // is a multiple of the interval.
    const struct {
        int interval, blockBytes;
    } cases[] = {{100, 666}, {300, 2 * 511}, {7, 50}, {1, 2 * 512}, {511, 2 * 1000}, {512, 6}};
    for (const auto& c : cases) {
        t.settings.FFTInterval = c.interval;
        int position = t.receiver.chain.WaterfallAnalyzer.WritePos();
        int expected = 0;
        const int before = view.waterfallRepaints;
        for (int fed = 0; fed < 2 * 3000; fed += c.blockBytes) {
            Feed(Silence(c.blockBytes));
            for (int i = 0; i < c.blockBytes / 2; ++i) {
                position = (position + 1) % 512;
                if (position % c.interval == 0) ++expected;
            }
        }
        EXPECT_EQ(view.waterfallRepaints - before, expected) << c.interval << " " << c.blockBytes;
    }
}

TEST_F(WaterfallFixture, TuneByPositionOnA226RowPicture)
{
    t.receiver.SetWaterfallImageSize(125, 226);
    const struct {
        int y;
        const char* text;
        float frequency;
    } cases[] = {{225, "100", 1000}, {0, "2700", 1000}, {112, "1371", 1371}};
    for (const auto& c : cases) {
        t.settings.Frequency = 1000;
        t.modes.TuneByPosition(c.y);
        EXPECT_EQ(t.modes.EditFreq, QString::fromLatin1(c.text));
        EXPECT_EQ(t.settings.Frequency, c.frequency);  // 100 and 2700 are refused by the tuning
    }
    t.modes.TuneToCenterFrequency();
    EXPECT_EQ(t.modes.EditFreq, QStringLiteral("1300"));
}

TEST_F(WaterfallFixture, TuneToBiggestSignalSearchesBins11To246)
{
    t.modes.TuneToBiggestSignal();  // nothing analysed yet
    EXPECT_EQ(t.modes.EditFreq, QStringLiteral("2756"));
    EXPECT_EQ(t.settings.Frequency, 1000);

    // 1500 Hz is bin 139.3 of 512 at 5512.5: bin 139 is 1496.5 Hz.
    Feed(Tone(1500, 60, 2 * 512));
    t.modes.TuneToBiggestSignal();
    EXPECT_EQ(t.modes.EditFreq, QStringLiteral("1496"));

    // A stronger tone at 2730 Hz (bin 253.6) lies beyond the search.
    std::vector<uint8_t> two(2 * 512);
    for (size_t n = 0; n < two.size(); ++n)
        two[n] = ToByte(80 * std::cos(2 * std::numbers::pi * 2730 * n / AudioRate) +
                        30 * std::cos(2 * std::numbers::pi * 1000 * n / AudioRate));
    Feed(two);
    t.modes.TuneToBiggestSignal();
    EXPECT_EQ(t.modes.EditFreq, QStringLiteral("1001"));
}

TEST_F(WaterfallFixture, OutOfRangeTransformSettingsAreCorrected)
{
    const struct {
        int size, interval;
        int messages;
    } cases[] = {{512, 512, 0}, {4096, 1, 0}, {500, 512, 1}, {8192, 512, 1}, {0, 0, 1}, {512, -3, 1}};
    for (const auto& c : cases) {
        op.messages.clear();
        t.settings.FFTSize = c.size;
        t.settings.FFTInterval = c.interval;
        t.receiver.ResizeWaterfallAnalyzer();
        EXPECT_EQ(static_cast<int>(op.messages.size()), c.messages) << c.size << " " << c.interval;
        EXPECT_TRUE(SpectrumAnalyzer::IsValidSize(t.settings.FFTSize));
        EXPECT_GE(t.settings.FFTInterval, 1);
        EXPECT_EQ(t.receiver.chain.WaterfallAnalyzer.Size(), t.settings.FFTSize);
    }
    // Set to 0 at run time (no reload): drawn once per buffer, no division by zero.
    t.settings.FFTSize = 512;
    t.receiver.ResizeWaterfallAnalyzer();
    t.settings.FFTInterval = 0;
    const int before = view.waterfallRepaints;
    Feed(Silence(2 * 1024));
    EXPECT_EQ(view.waterfallRepaints - before, 2);
}

}  // namespace
}  // namespace vestra::test
