#include "core/tx/BitmapFont.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace vestra {

namespace {

// A glyph as art: ArtRows strings of equal width.
struct ArtGlyph {
    int width = 0;
    std::array<std::string, ArtRows> rows;
};

constexpr unsigned char DotlessI = 0x01;  // base of the accented i, not a glyph of its own

std::vector<std::string_view> SplitCells(std::string_view row)
{
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t bar = row.find('|', start);
        cells.push_back(row.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return cells;
        start = bar + 1;
    }
}

std::map<unsigned char, ArtGlyph> ParseSheets(const std::vector<GlyphSheet>& sheets)
{
    std::map<unsigned char, ArtGlyph> art;
    for (const GlyphSheet& sheet : sheets) {
        const std::string_view characters(sheet.characters);
        for (int r = 0; r < ArtRows; ++r) {
            const auto cells = SplitCells(sheet.rows[static_cast<size_t>(r)]);
            for (size_t i = 0; i < characters.size() && i < cells.size(); ++i) {
                ArtGlyph& glyph = art[static_cast<unsigned char>(characters[i])];
                glyph.rows[static_cast<size_t>(r)] = std::string(cells[i]);
                glyph.width = std::max(glyph.width, static_cast<int>(cells[i].size()));
            }
        }
    }
    for (auto& [code, glyph] : art)
        for (auto& row : glyph.rows) row.resize(static_cast<size_t>(glyph.width), '.');
    return art;
}

// Feld7x7 has no half rows, so its accents are one full row each, drawn
// to stay apart from one another on the same letter.
std::string SmallAccentArt(Accent accent)
{
    switch (accent) {
        case Accent::Grave:
            return "##.";
        case Accent::Acute:
            return ".##";
        case Accent::Circumflex:
            return ".#.";
        case Accent::Tilde:
            return "####";
        case Accent::Ring:
            return "###";
        case Accent::Caron:
            return "#.#";
        case Accent::Cedilla:
            return ".#";
        case Accent::Diaeresis:
            break;
    }
    return "#.#";
}

std::string AccentArt(Accent accent)
{
    switch (accent) {
        case Accent::Grave:
            return "',";
        case Accent::Acute:
            return ",'";
        case Accent::Circumflex:
            return ",',";
        case Accent::Tilde:
            return ",','";
        case Accent::Ring:
            return "#";
        case Accent::Caron:
            return "','";
        case Accent::Cedilla:
            return ",'";
        case Accent::Diaeresis:
            break;
    }
    return "'.'";
}

// Puts the accent above the letter (row 0 over capitals, row 1 over small
// letters) or the cedilla below it, both centred.
ArtGlyph Compose(const ArtGlyph& base, unsigned char baseCode, Accent accent, bool small)
{
    std::string mark = small ? SmallAccentArt(accent) : AccentArt(accent);
    if (accent == Accent::Diaeresis) {
        const int w = std::max(base.width, 3);
        mark.assign(static_cast<size_t>(w), '.');
        // Wide letters: two dots over the inner strokes, or in Feld7x7 over
        // the outer ones, clear of its tilde.
        const bool wide = base.width == 5 && !small;
        const char dot = small ? '#' : '\'';
        mark[wide ? 1 : 0] = dot;
        mark[static_cast<size_t>(wide ? 3 : w - 1)] = dot;
    }
    const int markWidth = static_cast<int>(mark.size());
    ArtGlyph glyph;
    glyph.width = std::max(base.width, markWidth);
    const int baseOffset = (glyph.width - base.width) / 2;
    const int markOffset = (glyph.width - markWidth) / 2;
    for (int r = 0; r < ArtRows; ++r) {
        auto& row = glyph.rows[static_cast<size_t>(r)];
        row.assign(static_cast<size_t>(glyph.width), '.');
        row.replace(static_cast<size_t>(baseOffset), static_cast<size_t>(base.width),
                    base.rows[static_cast<size_t>(r)]);
    }
    const bool capital = baseCode >= 'A' && baseCode <= 'Z';
    const int markRow = accent == Accent::Cedilla ? ArtRows - 1 : (capital ? 0 : 1);
    auto& row = glyph.rows[static_cast<size_t>(markRow)];
    for (int i = 0; i < markWidth; ++i)
        if (mark[static_cast<size_t>(i)] != '.')
            row[static_cast<size_t>(markOffset + i)] = mark[static_cast<size_t>(i)];
    return glyph;
}

std::map<unsigned char, ArtGlyph> FeldNarrArt(bool small)
{
    auto art = ParseSheets(FeldNarrSheets());
    for (const AccentedLetter& letter : FeldNarrAccentedLetters())
        art[letter.code] = Compose(art.at(letter.base), letter.base, letter.accent, small);
    art.erase(DotlessI);
    return art;
}

ArtGlyph DefaultArt()
{
    ArtGlyph box;
    box.width = 5;
    box.rows = {".....", "#####", "#...#", "#...#", "#...#", "#####", "....."};
    return box;
}

// Glyphs stand one column in from the left and leave one blank column after.
constexpr int LeftBearing = 1;

void SetInk(BitmapGlyph& glyph, int x, int y)
{
    glyph.Rows[static_cast<size_t>(y)] |= 1u << x;
}

// Two canvas rows per art row; "'" and "," ink only the upper or lower one.
BitmapGlyph Rasterise(const ArtGlyph& art)
{
    BitmapGlyph glyph;
    glyph.Advance = art.width + 2 * LeftBearing;
    for (int r = 0; r < ArtRows; ++r)
        for (int i = 0; i < art.width; ++i) {
            const char cell = art.rows[static_cast<size_t>(r)][static_cast<size_t>(i)];
            const int x = LeftBearing + i;
            if (x >= GlyphCanvasSize) continue;
            if (cell == '#' || cell == '\'') SetInk(glyph, x, 2 * r);
            if (cell == '#' || cell == ',') SetInk(glyph, x, 2 * r + 1);
        }
    return glyph;
}

int InkInRow(const ArtGlyph& art, int r)
{
    const auto& row = art.rows[static_cast<size_t>(r)];
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
}

// Six of the seven art rows, each as a two-row pixel from canvas row 1 on.
// A glyph drops whichever outer row has less ink, the top one when equal:
// most letters keep rows 1-6 and their baseline; an accented capital has
// no descender, so it keeps its accent and stands one row lower, its foot
// in the descender row, rather than losing the accent.
BitmapGlyph RasteriseSmall(const ArtGlyph& art)
{
    const int first = InkInRow(art, 0) > InkInRow(art, ArtRows - 1) ? 0 : 1;
    BitmapGlyph glyph;
    glyph.Advance = art.width + 2 * LeftBearing;
    for (int j = 0; j < ArtRows - 1; ++j)
        for (int i = 0; i < art.width; ++i) {
            const int x = LeftBearing + i;
            if (x >= GlyphCanvasSize || art.rows[static_cast<size_t>(first + j)][static_cast<size_t>(i)] == '.')
                continue;
            SetInk(glyph, x, 1 + 2 * j);
            SetInk(glyph, x, 2 + 2 * j);
        }
    return glyph;
}

}  // namespace

BitmapFont BuildFeldNarr()
{
    BitmapFont font;
    const BitmapGlyph fallback = Rasterise(DefaultArt());
    font.glyphs.fill(fallback);
    for (const auto& [code, art] : FeldNarrArt(false)) {
        font.glyphs[code] = Rasterise(art);
        font.covered[code] = true;
    }
    return font;
}

BitmapFont BuildFeld7x7()
{
    BitmapFont font;
    const BitmapGlyph fallback = RasteriseSmall(DefaultArt());
    font.glyphs.fill(fallback);
    for (const auto& [code, art] : FeldNarrArt(true)) {
        font.glyphs[code] = RasteriseSmall(art);
        font.covered[code] = true;
    }
    return font;
}

const BitmapFont& FeldNarrFont()
{
    static const BitmapFont font = BuildFeldNarr();
    return font;
}

const BitmapFont& Feld7x7Font()
{
    static const BitmapFont font = BuildFeld7x7();
    return font;
}

const BitmapFont* BuiltinFont(const QString& faceName)
{
    if (faceName.compare(FeldNarrFaceName, Qt::CaseInsensitive) == 0) return &FeldNarrFont();
    if (faceName.compare(Feld7x7FaceName, Qt::CaseInsensitive) == 0) return &Feld7x7Font();
    return nullptr;
}

}  // namespace vestra
