#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vestra {

// The glyph canvas is 25 x 25 pixels, (0, 0) at the top left.
constexpr int GlyphCanvasSize = 25;

// One glyph of a built-in bitmap font: bit x of Rows[y] is set where the
// glyph has ink at (x, y); Advance is its width in columns.
struct BitmapGlyph {
    int Advance = 0;
    std::array<uint32_t, GlyphCanvasSize> Rows{};
    bool Ink(int x, int y) const
    {
        return x >= 0 && x < GlyphCanvasSize && y >= 0 && y < GlyphCanvasSize && ((Rows[y] >> x) & 1u);
    }
};

// Glyph art, written as sheets of characters side by side (see
// FeldNarrGlyphs.cpp for the notation).
constexpr int ArtRows = 7;
struct GlyphSheet {
    const char* characters;  // Windows-1252 bytes
    std::array<const char*, ArtRows> rows;
};
enum class Accent { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Caron, Cedilla };
struct AccentedLetter {
    unsigned char code;
    unsigned char base;
    Accent accent;
};
const std::vector<GlyphSheet>& FeldNarrSheets();
const std::vector<AccentedLetter>& FeldNarrAccentedLetters();

// A complete built-in face: every byte has a glyph; bytes the face does not
// draw get its default glyph, a hollow box.
class BitmapFont {
public:
    const BitmapGlyph& Glyph(unsigned char character) const { return glyphs[character]; }
    bool Covers(unsigned char character) const { return covered[character]; }

private:
    friend BitmapFont BuildFeldNarr();
    friend BitmapFont BuildFeld7x7();
    std::array<BitmapGlyph, 256> glyphs{};
    std::array<bool, 256> covered{};
};

// "FELDNARR": the transmit font, strokes on canvas rows 0-13, two pixel rows
// per art row.
const BitmapFont& FeldNarrFont();
// "Feld7x7": the same designs on six two-row pixels at canvas rows 1-12, so
// that reading only the even rows (12..2) or only the odd rows (11..1) both
// see every stroke.
const BitmapFont& Feld7x7Font();

// The built-in face of that name (letter case ignored), or nullptr.
const BitmapFont* BuiltinFont(const QString& faceName);
inline const QString FeldNarrFaceName = QStringLiteral("FELDNARR");
inline const QString Feld7x7FaceName = QStringLiteral("Feld7x7");

}  // namespace vestra
