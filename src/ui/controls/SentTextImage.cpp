/*
 * Renders text as bitmap images drawn with the transmit font's glyph canvas. Each glyph is copied
 * column by column, the glyphs are laid side by side, and the line is enlarged by a whole factor.
 */
#include "ui/controls/SentTextImage.h"

#include <algorithm>
#include <vector>

namespace vestra {

int BuiltinPixelScale(int pointSize)
{
    if (pointSize <= 0) return 2;
    // Points to pixels at 96 per inch, rounded, then divided by 10 and rounded, with at least 2.
    // Size 10 gives 13 pixels and scale 2, and size 20 gives 27 pixels and scale 3.
    const int pixels = (pointSize * 96 + 36) / 72;
    return std::max(2, (pixels + 5) / 10);
}

QImage SentTextImage(const QByteArray& text, const TransmitFont& font, int scale)
{
    scale = std::max(1, scale);
    GlyphRenderer renderer;
    std::vector<QImage> glyphs;
    int width = 0;
    for (const char byte : text) {
        // The advance is clamped to the canvas, so a glyph never reads outside it.
        const int advance = std::clamp(renderer.Draw(static_cast<unsigned char>(byte), font), 0, GlyphCanvasSize);
        QImage glyph(std::max(1, advance), SentTextRows, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        for (int y = 0; y < SentTextRows; ++y)
            for (int x = 0; x < advance; ++x) {
                // The canvas keeps only the red component: the ink colour
                // where it matches, grey levels (smoothed edges) as grey.
                const int red = renderer.Red(x, y);
                QColor ink(red, red, red);
                if (red == 255)
                    ink = Qt::white;
                else if (red == font.colour.red())
                    ink = font.colour;
                glyph.setPixel(x, y, ink.rgb());
            }
        width += advance;
        // A zero-advance glyph is stored as a null image and skipped below, so it adds no column.
        glyphs.push_back(advance > 0 ? glyph : QImage());
    }
    // Empty text still gives a 1-pixel-wide white line.
    QImage line(std::max(1, width), SentTextRows, QImage::Format_RGB32);
    line.fill(Qt::white);
    int x = 0;
    for (const QImage& glyph : glyphs) {
        if (glyph.isNull()) continue;
        for (int y = 0; y < SentTextRows; ++y)
            for (int i = 0; i < glyph.width(); ++i) line.setPixel(x + i, y, glyph.pixel(i, y));
        x += glyph.width();
    }
    // Fast transformation repeats pixels instead of blending them, so each glyph pixel becomes a
    // sharp scale × scale block.
    return line.scaled(line.width() * scale, line.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace vestra
