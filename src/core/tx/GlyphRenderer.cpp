/*
 * Turns one character into the values a Hell mode transmits. The glyph is drawn onto a 25 x 25
 * canvas that holds only red components, then read column by column, bottom row first, into the
 * tracer. Built-in faces are drawn from their bitmaps and other faces through QPainter; outside a
 * GUI application the built-in transmit font is used instead. RenderGlyph draws, widens the glyph
 * for Duplo pairing and slow typing, resets the tracer counts, then fills PixelList and
 * PixelList2, or ToneTargets for C/MT. Each draw overwrites the canvas, so Red only ever reads the
 * last character drawn.
 */
#include "core/tx/GlyphRenderer.h"

#include "core/modes/ModeTable.h"
#include "core/text/TextEncoding.h"
#include "core/tx/Tracer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>

namespace vestra {

namespace {

constexpr int TuneCharacter = '|';
constexpr int TunePixels = 100;
constexpr int GlyphRows = 14;  // canvas rows 13 (bottom) .. 0 of the transmit font

// Value of a pixel with red component r in each mode.
int Amplitude(int r)
{
    // Maps red 0..255 onto 127..0 using integer halving: black ink (0) gives 127, mid-grey 128
    // gives 63, and white (255) gives 127 - 127 = 0.
    return 127 - r / 2;
}

}  // namespace

int GlyphRenderer::Draw(unsigned char character, const TransmitFont& font)
{
    // A name that matches a built-in face, with letter case ignored, always uses its bitmap, even
    // when a GUI is running.
    if (const BitmapFont* face = BuiltinFont(font.name)) return DrawBitmap(character, *face, font.colour);
    // With no application object, instance() is null and qobject_cast returns null, so a bare core
    // application and no application both fall back to FELDNARR.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DrawBitmap(character, FeldNarrFont(), font.colour);
    return DrawSystem(character, font);
}

int GlyphRenderer::DrawBitmap(unsigned char character, const BitmapFont& face, const QColor& colour)
{
    // The canvas must be cleared first, because the bitmap loop only writes ink pixels.
    canvas.fill(White);
    const BitmapGlyph& glyph = face.Glyph(character);
    // Only the red component reaches the canvas, so an ink colour with red 255 reads exactly like
    // paper.
    const auto ink = static_cast<uint8_t>(colour.red());
    // The mask drops bits 25..31, so they cannot spill into the next canvas row. `bits &= bits -
    // 1` clears the lowest set bit and countr_zero gives its column: a row 0b1010 paints x = 1,
    // then x = 3.
    constexpr uint32_t OnCanvas = (1u << GlyphCanvasSize) - 1;
    for (int y = 0; y < GlyphCanvasSize; ++y)
        for (uint32_t bits = glyph.Rows[static_cast<size_t>(y)] & OnCanvas; bits != 0; bits &= bits - 1)
            canvas[static_cast<size_t>(y * GlyphCanvasSize + std::countr_zero(bits))] = ink;
    return glyph.Advance;
}

int GlyphRenderer::DrawSystem(unsigned char character, const TransmitFont& font)
{
    QImage image(GlyphCanvasSize, GlyphCanvasSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Unlike the bitmap path, the system face takes its point size (at least 1) and its bold
    // setting from the transmit font.
    QFont face(font.name);
    face.setPointSize(std::max(1, font.pointSize));
    face.setBold(font.bold);
    const QString text(Cp1252ToChar(character));
    // The metrics use the image as their paint device, so they match the resolution the text is
    // drawn at.
    const QFontMetrics metrics(face, &image);
    {
        QPainter painter(&image);
        painter.setFont(face);
        painter.setPen(font.colour);
        // Placing the baseline at the ascent puts the top of the glyph at canvas row 0; anything
        // beyond 25 x 25 is clipped. The painter is scoped so that it ends before the pixels are
        // read.
        painter.drawText(0, metrics.ascent(), text);
    }
    // Antialiased edges come through as intermediate red values rather than pure ink or paper.
    for (int y = 0; y < GlyphCanvasSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < GlyphCanvasSize; ++x)
            canvas[static_cast<size_t>(y * GlyphCanvasSize + x)] = static_cast<uint8_t>(qRed(line[x]));
    }
    // The advance comes from the metrics, not from the ink, and may exceed the canvas; columns
    // beyond it read as white.
    return std::max(0, metrics.horizontalAdvance(text));
}

void GlyphRenderer::RenderGlyph(unsigned char character, int mode, bool dxMode, bool slowTypeColumn,
                                const TransmitFont& transmitFont, Tracer& tracer)
{
    // The 105-baud modes always draw in Feld7x7, keeping only the colour of the chosen transmit
    // font.
    const bool sevenBySeven = mode == ModePsk105 || mode == ModeFsk105;
    TransmitFont small;
    small.name = Feld7x7FaceName;
    small.colour = transmitFont.colour;
    int width = Draw(character, sevenBySeven ? small : transmitFont);
    // Without DX, Duplo reads columns in pairs, so an odd advance is made even: an advance of 7
    // becomes 8.
    if (mode == ModeDuplo && width % 2 != 0) ++width;
    // Slow typing adds one blank column between characters, except in C/MT; it lies past the
    // advance and so reads as white.
    if (slowTypeColumn && mode != ModeCmt) ++width;
    const int repeat = dxMode ? 2 : 1;
    // Sized for 14 rows per column and repetition, which is the most that any path other than the
    // tune appends.
    tracer.ReservePixels(width * repeat * GlyphRows);
    tracer.PixelCount = 0;
    tracer.PixelCount2 = 0;
    auto append = [&tracer](int value) { tracer.PixelList[static_cast<size_t>(tracer.PixelCount++)] = value; };

    if (mode == ModeDuplo) {
        // Without DX each tone carries every other column; with DX both
        // carry the same one.
        const int step = dxMode ? 1 : 2;
        // `pair` is the offset of the second tone's column. For width 8 without DX, x runs 0, 2,
        // 4, 6: PixelList gets columns 0, 2, 4, 6 and PixelList2 gets columns 1, 3, 5, 7, each as
        // 14 values from bottom to top.
        const int pair = dxMode ? 0 : 1;
        for (int x = 0; x < width; x += step)
            for (int y = GlyphRows - 1; y >= 0; --y) {
                append(Amplitude(Red(x, y)));
                tracer.PixelList2[static_cast<size_t>(tracer.PixelCount2++)] = Amplitude(Red(x + pair, y));
            }
        return;
    }
    if (mode == ModeCmt) {
        // Tone t carries canvas row 14 - t; row 0 is not sent.
        for (int x = 0; x < width; ++x)
            for (int r = 0; r < repeat; ++r) {
                // Tone 13 reads row 1 and tone 0 reads row 14, so canvas rows 1..14 are sent. Here
                // PixelCount counts columns, not pixels.
                for (int t = 13; t >= 0; --t)
                    tracer.ToneTargets[static_cast<size_t>(t)][static_cast<size_t>(tracer.PixelCount)] =
                        Amplitude(Red(x, 14 - t));
                ++tracer.PixelCount;
            }
        return;
    }

    // By default all 14 rows, 13..0, are read. The 105-baud modes read every other row of the 7x7
    // face: PSK reads even rows 12..2, FSK reads odd rows 11..1, six rows per column.
    int top = 0;
    int rowStep = 1;
    int bottom = GlyphRows - 1;
    if (mode == ModePsk105) {
        bottom = 12;
        top = 2;
        rowStep = 2;
    } else if (mode == ModeFsk105) {
        bottom = 11;
        top = 1;
        rowStep = 2;
    }
    // The two-level modes send `light` for a pixel lighter than `cut` and
    // `dark` for any other; Feld Hell sends the pixel's grade.
    struct Levels {
        bool graded;
        int cut, dark, light;
    };
    // Feld Hell, and any mode not listed below, keeps the graded amplitude.
    Levels levels{true, 0, 0, 0};
    switch (mode) {
        case ModePsk105:
        case ModePsk245:
            levels = {false, 0, -127, 127};
            break;
        case ModeFsk105:
            levels = {false, 0, 0, 52};
            break;
        case ModeFsk245:
            // FSK245 takes both levels from the tracer's offsets, truncated to int.
            levels = {false, 0, static_cast<int>(tracer.FmLowOffset), static_cast<int>(tracer.FmHighOffset)};
            break;
        case ModeMsDuplo:
            levels = {false, 0, 700, 2056};
            break;
        case ModeHell80:
            // Two tones only: anything darker than mid-grey is ink, so the
            // smoothed edges of a system font keep their strokes.
            levels = {false, 127, 0, static_cast<int>(Hell80Shift)};
            break;
        default:
            break;
    }
    for (int x = 0; x < width; ++x)
        for (int r = 0; r < repeat; ++r)
            for (int y = bottom; y >= top; y -= rowStep) {
                const int red = Red(x, y);
                // With a cut of 0, only pure black (red 0) is dark, so red 40 already counts as
                // light. Hell80 cuts at 127: red 127 is dark and 128 is light.
                append(levels.graded ? Amplitude(red) : red > levels.cut ? levels.light : levels.dark);
            }

    // The tune character: 100 pixels of full carrier (or phase reversals).
    if (character == TuneCharacter && (mode == ModeFeld || mode == ModePsk105 || mode == ModePsk245)) {
        // The tune replaces what the column loop appended: the count restarts at 0 and 100 values
        // of 127 follow.
        tracer.ReservePixels(TunePixels);
        tracer.PixelCount = 0;
        for (int i = 0; i < TunePixels; ++i) append(127);
    }
}

}  // namespace vestra
