#include "support/RxFixture.h"

#include <limits>
#include <random>

namespace vestra::test {
namespace {

// Pixels painted so far on the normal display, from the painting position
// (column 0 takes one pixel, every later column fourteen).
int PixelsPainted(const Terminal& t)
{
    const HellDisplay& d = t.receiver.chain.display;
    if (d.ColumnX == 0) return d.RowIndex == 0 ? 0 : 1;
    return 1 + 14 * (d.ColumnX - 1) + (13 - d.RowIndex);
}

TEST(BlockSizes, EveryModePaintsTheSamePictureWhateverTheBlocks)
{
    // The demodulators carry their pixel clock, sums, delay lines and
    // oscillators from block to block: a keyed tone in noise, fed in
    // blocks of one sample up to several mixer blocks, paints what it paints
    // in capture-sized blocks. The oscillators restart at block edges, so
    // a level may differ by a step or two; a lost or shifted pixel would not.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 8);
    std::vector<uint8_t> audio(2 * 11025);
    for (size_t n = 0; n < audio.size(); ++n) {
        const bool keyed = (n / 700) % 3 != 0;
        const double tone = keyed ? 50 * std::cos(2 * std::numbers::pi * 1000 * double(n) / AudioRate) : 0;
        audio[n] = ToByte(tone + noise(random));
    }
    for (int mode = ModeFeld; mode <= ModeMsDuplo; ++mode)
        for (bool big : {false, true}) {
            auto paint = [&](int block) {
                auto t = RxFixture::NewTerminal();
                t->settings.BigDisplay = big;
                t->modes.SwitchMode(mode);
                RxFixture::Feed(*t, audio, true, block);
                return t->receiver.HellImage().copy();
            };
            const QImage reference = paint(768);
            for (int block : {2, 62, 1500, 4000}) {
                const QImage image = paint(block);
                int worst = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        worst = std::max(worst, std::abs(qGreen(image.pixel(x, y)) - qGreen(reference.pixel(x, y))));
                EXPECT_LE(worst, 8) << "mode " << mode << (big ? ", big" : "") << ", blocks of " << block;
            }
        }
}

TEST_F(RxFixture, FeldPixelsAlternateTwentyThreeAndTwentyTwoSamples)
{
    // The first pixel covers samples 0..22, the second 23..44, the third 45..67.
    const struct {
        int samples;
        int pixels;
    } cases[] = {{23, 0}, {24, 1}, {45, 1}, {46, 2}, {68, 2}, {69, 3}};
    for (const auto& c : cases) {
        auto fresh = NewTerminal();
        const std::vector<uint8_t> audio = Silence(2 * c.samples);
        fresh->receiver.ProcessAudioBlock(audio.data(), static_cast<int>(audio.size()), true);
        EXPECT_EQ(PixelsPainted(*fresh), c.pixels) << c.samples;
    }
}

TEST_F(RxFixture, FeldPaints245PixelsPerSecond)
{
    Feed(Silence(11025 * 2));
    const int first = PixelsPainted(t);
    Feed(Silence(11025 * 2));
    EXPECT_EQ(PixelsPainted(t) - first, 490);  // 11025 half-rate samples, two seconds
}

// Hell 80 runs at 490 pixels per second on both displays: the big one
// paints every pixel twice into columns of 28, so a column still spans
// 315 audio samples (35 per second).
TEST_F(RxFixture, Hell80Paints490PixelsPerSecondOnBothDisplays)
{
    for (bool big : {false, true}) {
        auto fresh = NewTerminal();
        fresh->settings.BigDisplay = big;
        fresh->modes.SwitchMode(ModeHell80);
        Feed(*fresh, Silence(11025 * 2));
        const HellDisplay& d = fresh->receiver.chain.display;
        const int rows = big ? 28 : 14;
        const int columnsBefore = d.ColumnX / (big ? 2 : 1);
        const int rowBefore = d.RowIndex;
        Feed(*fresh, Silence(11025 * 2));
        const int painted = rows * (d.ColumnX / (big ? 2 : 1) - columnsBefore) + (rowBefore - d.RowIndex);
        EXPECT_EQ(painted, (big ? 2 : 1) * 980) << big;
    }
}

TEST_F(RxFixture, SlantCorrectionDropsOrRepeatsOneSample)
{
    // 10200 half-rate samples in one block; n processed samples paint
    // (n - 1) * 100 / 2250 pixels.
    const struct {
        int slant;
        int processed;
    } cases[] = {
        {0, 10200},
        {100, 10100},   // one of every 102 samples dropped
        {-100, 10301},  // samples 100, 200, ... 10100 processed twice
        // Factors beyond the dialog's range act as its ends; the most
        // negative int once repeated one sample for ever.
        {std::numeric_limits<int>::max(), 10198},
        {std::numeric_limits<int>::min(), 10202},
    };
    for (const auto& c : cases) {
        auto fresh = NewTerminal();
        fresh->settings.SlantCorrection = c.slant;
        fresh->receiver.ApplySlantSetting();
        ASSERT_LE(fresh->receiver.slant.Interval, MaxSlantCorrection) << c.slant;
        const std::vector<uint8_t> audio = Silence(2 * 10200);
        fresh->receiver.ProcessAudioBlock(audio.data(), static_cast<int>(audio.size()), true);
        EXPECT_EQ(PixelsPainted(*fresh), (c.processed - 1) * 100 / 2250) << c.slant;
    }
}

TEST_F(RxFixture, ASlantDropDoesNotReachIntoTheNextBlock)
{
    t.settings.SlantCorrection = 1000;
    t.receiver.ApplySlantSetting();
    // Sample 1001 ends the first block and asks for a drop; the next block
    // starts whole: 1126 processed samples paint 50 pixels (1125 would paint 49).
    Feed(Silence(2 * 1001), true, 2 * 1001);
    Feed(Silence(2 * 125), true, 2 * 125);
    EXPECT_EQ(PixelsPainted(t), 50);
}

TEST_F(RxFixture, BlocksLargerThanTheWorkBufferAreTakenWhole)
{
    const std::vector<uint8_t> audio = Tone(1000, 90, 3 * ReceiveChain::MaxBlockBytes / 2 + 3);
    auto inPieces = NewTerminal();
    Feed(*inPieces, audio);
    t.receiver.ProcessAudioBlock(audio.data(), static_cast<int>(audio.size()), true);
    EXPECT_EQ(PixelsPainted(t), (static_cast<int>(audio.size()) / 2 - 1) * 100 / 2250);
    EXPECT_EQ(t.receiver.chain.display.ColumnX, inPieces->receiver.chain.display.ColumnX);
    EXPECT_EQ(t.receiver.chain.display.RowIndex, inPieces->receiver.chain.display.RowIndex);
    EXPECT_TRUE(t.receiver.HellImage() == inPieces->receiver.HellImage());
}

TEST_F(RxFixture, PlayedAudioIsShownUnlessInSatelliteMode)
{
    const std::vector<uint8_t> played = Tone(1000, 100, 12000);
    const int x = 10;  // a column inside the first 12000 samples
    Feed(played, false);
    EXPECT_GT(Darkness(x, H() - 20), 200);  // the transmitted audio itself, unmixed
    EXPECT_EQ(view.statusChanges, 2);       // SwitchMode, then after 11025 bytes

    FakeView satelliteView;
    auto satellite = NewTerminal(TerminalPorts{nullptr, nullptr, &satelliteView});
    satellite->modes.MenuSatelliteModeClick();
    ASSERT_TRUE(satellite->modes.SatelliteMode);
    Feed(*satellite, played, false);
    EXPECT_EQ(PixelsPainted(*satellite), 0);
    EXPECT_EQ(satelliteView.statusChanges, 2);  // the byte count still runs
}

TEST_F(RxFixture, RetuningHalfWayThroughAColumnKeepsThePaintingPosition)
{
    Feed(Silence(2 * 200));
    const int column = t.receiver.chain.display.ColumnX;
    const int row = t.receiver.chain.display.RowIndex;
    t.modes.SetEditFreqText(QStringLiteral("1500"));
    EXPECT_EQ(t.receiver.chain.FeldMixer.Phase(), 0);
    EXPECT_EQ(t.receiver.chain.display.ColumnX, column);
    EXPECT_EQ(t.receiver.chain.display.RowIndex, row);
}

TEST_F(RxFixture, MsDuploOnTheBigDisplayPaintsEverySampleWithoutPhaseGrowth)
{
    t.settings.BigDisplay = true;
    t.modes.SwitchMode(ModeMsDuplo);
    ASSERT_EQ(t.receiver.chain.display.ColumnX, 0);
    ASSERT_EQ(t.receiver.chain.display.RowIndex, 0);
    // One pixel for every sample after the first: column 0 takes one, then
    // columns of 28 at x = 2, 4, ...
    Feed(Silence(2 * 280));
    const HellDisplay& d = t.receiver.chain.display;
    EXPECT_EQ(1 + 28 * (d.ColumnX / 2 - 1) + (27 - d.RowIndex), 279);
    Feed(Silence(400000));
    EXPECT_LT(t.receiver.chain.PixelPhase, 200);
    // Silence decides 255; twice that is clamped to black.
    EXPECT_EQ(Darkness(t.receiver.chain.display.ColumnX - 4, H() - 40), 255);
}

}  // namespace
}  // namespace vestra::test
