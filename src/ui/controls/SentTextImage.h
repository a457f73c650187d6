#pragma once

#include "core/tx/GlyphRenderer.h"

#include <QByteArray>
#include <QImage>

namespace vestra {

// Rows 0-13 of the glyph canvas: what the transmit font puts on the air.
constexpr int SentTextRows = 14;

// Whole screen pixels per glyph pixel for a built-in face at a point size;
// 0 is the face's own size. Whole numbers keep the bitmap strokes crisp.
int BuiltinPixelScale(int pointSize);

// Characters drawn exactly as they are sent: each glyph's columns from the
// glyph canvas, rows 0-13, side by side, every pixel `scale` screen pixels
// wide and high. Ink keeps the canvas grey levels on a white ground.
QImage SentTextImage(const QByteArray& text, const TransmitFont& font, int scale);

}  // namespace vestra
