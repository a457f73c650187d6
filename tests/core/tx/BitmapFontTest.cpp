#include "core/tx/BitmapFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestra {
namespace {

// Printable ASCII, the Latin-1 letters (and the Windows-1252 ones), and the
// pictograms of the special-character menu.
std::vector<int> RequiredCharacters()
{
    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c) codes.push_back(c);
    for (int c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) codes.push_back(c);
    for (int c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) codes.push_back(c);
    for (int c : {9, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) codes.push_back(c);
    return codes;
}

int InkRows(const BitmapGlyph& g, int first, int last)
{
    int ink = 0;
    for (int y = first; y <= last; ++y) ink += g.Rows[static_cast<size_t>(y)] != 0;
    return ink;
}

TEST(BitmapFont, FeldNarrCoversEveryRequiredCharacterOnRowsZeroToThirteen)
{
    const BitmapFont& font = FeldNarrFont();
    for (int c : RequiredCharacters()) {
        SCOPED_TRACE(c);
        const BitmapGlyph& g = font.Glyph(static_cast<unsigned char>(c));
        EXPECT_TRUE(font.Covers(static_cast<unsigned char>(c)));
        EXPECT_EQ(InkRows(g, 14, GlyphCanvasSize - 1), 0);
        EXPECT_GE(g.Advance, 2);
        EXPECT_LE(g.Advance, GlyphCanvasSize);
        EXPECT_EQ(InkRows(g, 0, 13) == 0, c == ' ');
    }
    EXPECT_EQ(font.Glyph(' ').Advance, 7);
    EXPECT_EQ(font.Glyph('H').Advance, 7);
}

TEST(BitmapFont, EveryGlyphIsDistinct)
{
    const BitmapFont& font = FeldNarrFont();
    const auto codes = RequiredCharacters();
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j) {
            const BitmapGlyph& a = font.Glyph(static_cast<unsigned char>(codes[i]));
            const BitmapGlyph& b = font.Glyph(static_cast<unsigned char>(codes[j]));
            EXPECT_FALSE(a.Rows == b.Rows && a.Advance == b.Advance) << codes[i] << " and " << codes[j];
        }
}

TEST(BitmapFont, UncoveredCharactersDrawTheDefaultBox)
{
    const BitmapFont& font = FeldNarrFont();
    EXPECT_FALSE(font.Covers(0x01));
    EXPECT_FALSE(font.Covers(0xA4));
    EXPECT_GT(InkRows(font.Glyph(0xA4), 0, 13), 0);
    EXPECT_EQ(font.Glyph(0x01).Rows, font.Glyph(0x7F).Rows);
}

// Feld7x7 pixels are two rows tall on rows 1-12: reading only the even rows
// 12..2 or only the odd rows 11..1 gives the same picture.
TEST(BitmapFont, Feld7x7EvenAndOddRowReadingsSeeTheSameStrokes)
{
    const BitmapFont& font = Feld7x7Font();
    for (int c : RequiredCharacters()) {
        SCOPED_TRACE(c);
        const BitmapGlyph& g = font.Glyph(static_cast<unsigned char>(c));
        EXPECT_EQ(g.Rows[0], 0u);
        EXPECT_EQ(InkRows(g, 13, GlyphCanvasSize - 1), 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(g.Rows[static_cast<size_t>(2 + 2 * k)], g.Rows[static_cast<size_t>(1 + 2 * k)]);
        if (c != ' ') {
            EXPECT_GT(InkRows(g, 1, 12), 0);
        }
    }
}

TEST(BitmapFont, FacesAreFoundByNameInAnyLetterCase)
{
    EXPECT_EQ(BuiltinFont("FELDNARR"), &FeldNarrFont());
    EXPECT_EQ(BuiltinFont("FeldNarr"), &FeldNarrFont());
    EXPECT_EQ(BuiltinFont("Feld7x7"), &Feld7x7Font());
    EXPECT_EQ(BuiltinFont("DejaVu Sans"), nullptr);
}

}  // namespace
}  // namespace vestra
