#pragma once

#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>

namespace vestra {

// 256 colours, entry i the colour of intensity i. Entries are colour
// references: red in the low byte, then green, then blue.
using Palette = std::array<uint32_t, 256>;

// Blends from white at entry 0 to (r, g, b) at entry 255.
void BuildGradient(Palette& palette, int r, int g, int b);
Palette DefaultPalette();  // white to black

inline QRgb ToRgb(uint32_t colourRef)
{
    return qRgb(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

enum class PaletteLoad { Loaded, Missing, Damaged };

// Reads a palette file: 256 lines of "red green blue" (later lines are
// ignored). A damaged file leaves `palette` as it was; *reason tells why.
PaletteLoad ReadPaletteFile(const QString& path, Palette& palette, QString* reason);

}  // namespace vestra
