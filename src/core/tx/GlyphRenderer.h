#pragma once

#include "core/tx/BitmapFont.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

namespace vestra {

class Tracer;

// The transmit font as the settings and the font dialog describe it.
struct TransmitFont {
    QString name = FeldNarrFaceName;
    int pointSize = 11;
    bool bold = false;
    QColor colour = Qt::black;  // the font dialog may pick another ink colour
};

// Draws one character onto the 25 x 25 glyph canvas and reads it back as the
// pixel values of a Hell mode. The built-in faces are drawn from their
// bitmaps; any other face is drawn by the system's text renderer (this needs
// a QGuiApplication; without one the built-in transmit font stands in).
class GlyphRenderer {
public:
    static constexpr int White = 255;  // red component of the paper
    // Fills the canvas with white, draws `character` at (0, 0) and returns
    // its advance width in pixels.
    int Draw(unsigned char character, const TransmitFont& font);
    // Red component of a canvas pixel; outside the canvas reads as white.
    int Red(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= GlyphCanvasSize || y >= GlyphCanvasSize) return White;
        return canvas[static_cast<size_t>(y * GlyphCanvasSize + x)];
    }

    // Fills the mode's pixel lists of `tracer` for one character.
    void RenderGlyph(unsigned char character, int mode, bool dxMode, bool slowTypeColumn,
                     const TransmitFont& transmitFont, Tracer& tracer);

private:
    int DrawBitmap(unsigned char character, const BitmapFont& face, const QColor& colour);
    int DrawSystem(unsigned char character, const TransmitFont& font);

    std::array<uint8_t, GlyphCanvasSize * GlyphCanvasSize> canvas{};
};

}  // namespace vestra
