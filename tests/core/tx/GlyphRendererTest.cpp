/*
 * Tests how GlyphRenderer turns one character into the values a mode transmits, collected in a
 * Tracer. Render runs RenderGlyph on a fresh renderer and tracer, then copies the counted prefix
 * of PixelList and, for the Duplo modes' second column stream, of PixelList2. Values come column
 * by column, each column starting at its bottom row, and the mode sets how many rows a column has.
 * CMT is read from ToneTargets instead, with one row on each tone.
 */
#include "core/modes/ModeTable.h"
#include "core/tx/GlyphRenderer.h"
#include "core/tx/Tracer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestra {
namespace {

struct Rendered {
    std::vector<int> a, b;
};

Rendered Render(unsigned char c, int mode, bool dx = false, bool slow = false, TransmitFont font = {})
{
    GlyphRenderer renderer;
    Tracer tracer;
    renderer.RenderGlyph(c, mode, dx, slow, font, tracer);
    Rendered r;
    // Only the first PixelCount entries are filled for this glyph, so the copy stops there.
    r.a.assign(tracer.PixelList.begin(), tracer.PixelList.begin() + tracer.PixelCount);
    r.b.assign(tracer.PixelList2.begin(), tracer.PixelList2.begin() + tracer.PixelCount2);
    return r;
}

std::vector<int> Slice(const std::vector<int>& v, size_t from, size_t count)
{
    // The caller must keep from + count within v, because the iterators are not checked.
    return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count)};
}

// The letter H of the built-in fonts: a blank column, a stem, three columns
// of cross bar, a stem, a blank column. Its left stem spans canvas rows 2-11
// in FELDNARR and rows 1-10 in Feld7x7.
struct ModeCase {
    int mode;
    // Values per column: 14 for the full-height modes, 6 for the modes that read every other row.
    size_t rows;
    std::vector<int> stem;  // column 1, bottom row first
};

TEST(GlyphRenderer, EachModeReadsItsRowsAndMapsInkToItsValues)
{
    // Feld sends 127 for ink and 0 for blank, while PSK sends -127 for ink and 127 for blank. FSK,
    // MS-Duplo and Hell 80 use the blank and ink levels shown, and the 105-baud modes keep six
    // rows.
    const std::vector<ModeCase> cases = {
        {ModeFeld, 14, {0, 0, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 0, 0}},
        {ModePsk245, 14, {127, 127, -127, -127, -127, -127, -127, -127, -127, -127, -127, -127, 127, 127}},
        {ModeFsk245, 14, {122, 122, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 122, 122}},
        {ModeMsDuplo, 14, {2056, 2056, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 2056, 2056}},
        {ModeHell80, 14, {300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300, 300}},
        {ModePsk105, 6, {127, -127, -127, -127, -127, -127}},  // rows 12, 10, ..., 2
        {ModeFsk105, 6, {52, 0, 0, 0, 0, 0}},                  // rows 11, 9, ..., 1
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        const Rendered r = Render('H', c.mode);
        // Seven columns of H times the mode's rows, for example 7 × 14 = 98 for Feld.
        ASSERT_EQ(r.a.size(), 7 * c.rows);
        EXPECT_EQ(Slice(r.a, c.rows, c.rows), c.stem);
        // Column 0 is blank, so every value in it equals the blank value, which is the first entry
        // of the stem.
        EXPECT_EQ(Slice(r.a, 0, c.rows), std::vector<int>(c.rows, c.stem.front()));
    }
}

TEST(GlyphRenderer, SpaceIsSilenceForItsAdvanceWidth)
{
    // 98 = 7 columns × 14 rows, all silent.
    EXPECT_EQ(Render(' ', ModeFeld).a, std::vector<int>(98, 0));
}

TEST(GlyphRenderer, DxSendsEveryColumnTwiceInARow)
{
    const Rendered single = Render('H', ModeFeld);
    const Rendered doubled = Render('H', ModeFeld, true);
    // 196 = 2 × 98: each of the 7 columns appears twice, back to back.
    ASSERT_EQ(doubled.a.size(), 196u);
    for (size_t col = 0; col < 7; ++col) {
        EXPECT_EQ(Slice(doubled.a, 28 * col, 14), Slice(single.a, 14 * col, 14));
        EXPECT_EQ(Slice(doubled.a, 28 * col + 14, 14), Slice(single.a, 14 * col, 14));
    }
}

TEST(GlyphRenderer, SlowTypingAddsOneBlankColumnExceptInCmt)
{
    const Rendered feld = Render('H', ModeFeld, false, true);
    // 8 × 14: the added column follows the 7 columns of the glyph.
    ASSERT_EQ(feld.a.size(), 8u * 14);
    EXPECT_EQ(Slice(feld.a, 7 * 14, 14), std::vector<int>(14, 0));

    GlyphRenderer renderer;
    Tracer tracer;
    renderer.RenderGlyph('H', ModeCmt, false, true, {}, tracer);
    // In CMT, PixelCount counts columns, and it stays 7 because no blank column is added.
    EXPECT_EQ(tracer.PixelCount, 7);
}

TEST(GlyphRenderer, TuneBarIsAHundredFullPixelsOnlyInFeldAndPsk)
{
    for (int mode : {ModeFeld, ModePsk105, ModePsk245}) {
        // The tune bar is 100 values of 127 with or without dx.
        EXPECT_EQ(Render('|', mode).a, std::vector<int>(100, 127)) << mode;
        EXPECT_EQ(Render('|', mode, true).a, std::vector<int>(100, 127)) << mode;
    }
    const Rendered duplo = Render('|', ModeDuplo);
    // Duplo draws the bar like any other glyph, so its size is still a whole number of 14-row
    // columns.
    EXPECT_NE(duplo.a.size(), 100u);
    EXPECT_EQ(duplo.a.size() % 14, 0u);
}

TEST(GlyphRenderer, DuploPairsColumnsOrCarriesTheSameColumnWithDx)
{
    const Rendered feld = Render('H', ModeFeld);
    // Columns past 6 are blank, standing for the padding that makes an even column count.
    auto column = [&](size_t x) { return x < 7 ? Slice(feld.a, 14 * x, 14) : std::vector<int>(14, 0); };

    const Rendered pairs = Render('H', ModeDuplo);  // width 7 is read as 8 columns
    ASSERT_EQ(pairs.a.size(), 4u * 14);
    ASSERT_EQ(pairs.b.size(), 4u * 14);
    for (size_t p = 0; p < 4; ++p) {
        // Pair p carries the even column 2p on the first stream and the odd column 2p+1 on the
        // second.
        EXPECT_EQ(Slice(pairs.a, 14 * p, 14), column(2 * p));
        EXPECT_EQ(Slice(pairs.b, 14 * p, 14), column(2 * p + 1));
    }

    const Rendered slow = Render('H', ModeDuplo, false, true);  // 8 + 1 = 9 columns, 5 pairs
    ASSERT_EQ(slow.a.size(), 5u * 14);
    // The second half of the fifth pair is the added ninth column, which is blank.
    EXPECT_EQ(Slice(slow.b, 4 * 14, 14), std::vector<int>(14, 0));

    const Rendered dx = Render('H', ModeDuplo, true);
    ASSERT_EQ(dx.a.size(), 8u * 14);
    // With dx, both streams carry the same 8 columns instead of pairing them.
    EXPECT_EQ(dx.a, dx.b);
    for (size_t x = 0; x < 8; ++x) EXPECT_EQ(Slice(dx.a, 14 * x, 14), column(x));
}

TEST(GlyphRenderer, CmtPutsEachRowOnItsOwnTone)
{
    GlyphRenderer renderer;
    Tracer tracer;
    renderer.RenderGlyph('H', ModeCmt, false, false, {}, tracer);
    ASSERT_EQ(tracer.PixelCount, 7);
    // Tone t carries row 14 - t: the stem (rows 2-11) lies on tones 3-12.
    for (int t = 0; t < CmtTones; ++t) {
        EXPECT_EQ(tracer.ToneTargets[static_cast<size_t>(t)][1], t >= 3 && t <= 12 ? 127 : 0) << t;
        // Column 0 is blank, so no tone carries ink there.
        EXPECT_EQ(tracer.ToneTargets[static_cast<size_t>(t)][0], 0) << t;
    }
    // The same tracer is reused. With dx the 7 columns become 14, so column 1 lands in slots 2 and
    // 3.
    renderer.RenderGlyph('H', ModeCmt, true, false, {}, tracer);
    EXPECT_EQ(tracer.PixelCount, 14);
    EXPECT_EQ(tracer.ToneTargets[5][2], tracer.ToneTargets[5][3]);
}

TEST(GlyphRenderer, OnlyPureBlackIsInkInTheTwoValuedModes)
{
    TransmitFont nearlyBlack;
    nearlyBlack.colour = QColor(1, 0, 0);
    // Red 1 already counts as not ink, so all 42 values (7 columns × 6 rows) are the blank 127.
    EXPECT_EQ(Render('H', ModePsk105, false, false, nearlyBlack).a, std::vector<int>(42, 127));

    TransmitFont red;
    red.colour = QColor(255, 0, 0);
    // Pure red is not black, so every Feld value is 0.
    EXPECT_EQ(Render('H', ModeFeld, false, false, red).a, std::vector<int>(98, 0));
}

// Hell 80 draws with two tones too, but splits at mid-grey, so that the
// smoothed edges of a system font stay ink.
TEST(GlyphRenderer, Hell80TakesEverythingDarkerThanMidGreyAsInk)
{
    const struct {
        int red;
        int stemValue;
    } cases[] = {{0, 0}, {127, 0}, {128, 300}, {255, 300}};
    for (const auto& c : cases) {
        TransmitFont font;
        font.colour = QColor(c.red, 0, 0);
        const Rendered r = Render('H', ModeHell80, false, false, font);
        ASSERT_EQ(r.a.size(), 7u * 14);
        // Index 19 is column 1, row 5, which lies within the stem's rows 2-11.
        EXPECT_EQ(r.a[14 + 5], c.stemValue) << c.red;  // column 1, a row of the stem
        EXPECT_EQ(r.a[0], 300) << c.red;
    }
}

TEST(GlyphRenderer, SystemFontsAreDrawnWithGreyEdgesAndCutAtTheCanvas)
{
    TransmitFont sans;
    sans.name = "DejaVu Sans";
    GlyphRenderer renderer;
    // Draw returns the advance and leaves the drawn pixels in the renderer, where Red reads them.
    const int advance = renderer.Draw('O', sans);
    EXPECT_GT(advance, 5);
    EXPECT_LT(advance, 15);
    bool grey = false, black = false;
    for (int y = 0; y < GlyphCanvasSize; ++y)
        for (int x = 0; x < GlyphCanvasSize; ++x) {
            grey |= renderer.Red(x, y) > 0 && renderer.Red(x, y) < 255;
            // Any red value below 64 counts as black, and anything strictly between 0 and 255
            // counts as a grey edge.
            black |= renderer.Red(x, y) < 64;
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(black);

    sans.pointSize = 32;
    const int wide = renderer.Draw('W', sans);
    // At 32 points the W is wider than the canvas, yet the output keeps one column per unit of
    // advance.
    ASSERT_GT(wide, GlyphCanvasSize);
    const Rendered w = Render('W', ModeFeld, false, false, sans);
    ASSERT_EQ(w.a.size(), static_cast<size_t>(wide) * 14);
    // Every column from 25 on is silent, so nothing beyond that column is sent.
    EXPECT_EQ(Slice(w.a, 25 * 14, w.a.size() - 25 * 14), std::vector<int>(w.a.size() - 25 * 14, 0));
}

}  // namespace
}  // namespace vestra
