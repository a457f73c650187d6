/*
 * Checks the two built-in bitmap fonts that characters are drawn from: which codes they cover,
 * which canvas rows carry ink, glyph widths, whether glyphs can be told apart, and lookup by name.
 * RequiredCharacters builds the codes each font must draw, and InkRows counts the rows of a glyph
 * with any pixel set. Each test fetches a font once and walks the required codes or a chosen
 * subset.
 */
#include "core/tx/BitmapFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestra {
namespace {

// Every printable Windows-1252 character (0x81, 0x8D, 0x8F, 0x90 and 0x9D
// are unassigned) and the pictograms of the special-character menu.
std::vector<int> RequiredCharacters()
{
    // Starting at 32 keeps the control codes out, except the pictogram codes added below; 127 is
    // excluded like the unassigned codes.
    std::vector<int> codes;
    for (int c = 32; c <= 255; ++c)
        if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) codes.push_back(c);
    for (int c : {9, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) codes.push_back(c);
    return codes;
}

// The no-break space and the soft hyphen look like the space and the hyphen.
bool IsBlank(int c)
{
    // The soft hyphen is not listed because it draws ink like the hyphen.
    return c == ' ' || c == 0xA0;
}

int InkRows(const BitmapGlyph& g, int first, int last)
{
    int ink = 0;
    // A row counts once however many of its pixels are set; callers must pass rows below
    // GlyphCanvasSize.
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
        // No ink from row 14 to the canvas edge, so the 14 rows a Feld column sends hold the whole
        // glyph.
        EXPECT_EQ(InkRows(g, 14, GlyphCanvasSize - 1), 0);
        EXPECT_GE(g.Advance, 2);
        EXPECT_LE(g.Advance, GlyphCanvasSize);
        // A character has no ink on rows 0-13 exactly when it is one of the two blanks.
        EXPECT_EQ(InkRows(g, 0, 13) == 0, IsBlank(c));
    }
    EXPECT_EQ(font.Glyph(' ').Advance, 7);
    EXPECT_EQ(font.Glyph('H').Advance, 7);
}

TEST(BitmapFont, EveryGlyphIsDistinct)
{
    const BitmapFont& font = FeldNarrFont();
    std::vector<int> codes;
    // The no-break space and the soft hyphen are left out because they match the space and the
    // hyphen.
    for (int c : RequiredCharacters())
        if (c != 0xA0 && c != 0xAD) codes.push_back(c);
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j) {
            const BitmapGlyph& a = font.Glyph(static_cast<unsigned char>(codes[i]));
            const BitmapGlyph& b = font.Glyph(static_cast<unsigned char>(codes[j]));
            // Two glyphs count as equal only when both their rows and their advance match.
            EXPECT_FALSE(a.Rows == b.Rows && a.Advance == b.Advance) << codes[i] << " and " << codes[j];
        }
}

TEST(BitmapFont, UncoveredCharactersDrawTheDefaultBox)
{
    const BitmapFont& font = FeldNarrFont();
    EXPECT_FALSE(font.Covers(0x01));
    EXPECT_FALSE(font.Covers(0x81));
    EXPECT_GT(InkRows(font.Glyph(0x81), 0, 13), 0);
    // An uncovered code such as 0x01 draws the same box as 0x7F, and 0x81 draws ink as well.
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
        // Row 0 stays empty, so the doubled pairs are rows 1-2 up to 11-12.
        EXPECT_EQ(g.Rows[0], 0u);
        EXPECT_EQ(InkRows(g, 13, GlyphCanvasSize - 1), 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(g.Rows[static_cast<size_t>(2 + 2 * k)], g.Rows[static_cast<size_t>(1 + 2 * k)]);
        if (!IsBlank(c)) {
            EXPECT_GT(InkRows(g, 1, 12), 0);
        }
    }
}

// The six rows of Feld7x7 still tell the accents on a capital apart.
TEST(BitmapFont, Feld7x7KeepsTheAccentsOnCapitals)
{
    const BitmapFont& font = Feld7x7Font();
    // Each base letter is grouped with its accented forms, and any two members of a group must
    // differ in at least one row.
    const std::vector<std::vector<int>> families = {
        {'A', 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5}, {'E', 0xC8, 0xC9, 0xCA, 0xCB}, {'I', 0xCC, 0xCD, 0xCE, 0xCF},
        {'O', 0xD2, 0xD3, 0xD4, 0xD5, 0xD6},       {'U', 0xD9, 0xDA, 0xDB, 0xDC}, {'S', 0x8A}, {'Z', 0x8E},
        {'N', 0xD1}, {'Y', 0xDD, 0x9F}, {'C', 0xC7}};
    for (const auto& family : families)
        for (size_t i = 0; i < family.size(); ++i)
            for (size_t j = i + 1; j < family.size(); ++j)
                EXPECT_NE(font.Glyph(static_cast<unsigned char>(family[i])).Rows,
                          font.Glyph(static_cast<unsigned char>(family[j])).Rows)
                    << family[i] << " and " << family[j];
}

TEST(BitmapFont, FacesAreFoundByNameInAnyLetterCase)
{
    // The lookup ignores letter case and returns the font object itself; a name with no built-in
    // face gives null.
    EXPECT_EQ(BuiltinFont("FELDNARR"), &FeldNarrFont());
    EXPECT_EQ(BuiltinFont("FeldNarr"), &FeldNarrFont());
    EXPECT_EQ(BuiltinFont("Feld7x7"), &Feld7x7Font());
    EXPECT_EQ(BuiltinFont("DejaVu Sans"), nullptr);
}

}  // namespace
}  // namespace vestra
