/*
 * Builds palettes of 256 colour references in two ways: as a blend from white toward one colour,
 * or from a text file of 256 red-green-blue lines. ReadPaletteFile fills a local palette and
 * copies it to the caller's only after every line has parsed, so a failed read leaves the caller's
 * palette untouched.
 */
#include "core/rx/Palette.h"

#include "core/text/TextReading.h"

#include <QFile>

namespace vestra {

void BuildGradient(Palette& palette, int r, int g, int b)
{
    // Weights the target by i/255 and white by the rest: with a target of 0, entry 0 gives 255,
    // entry 128 gives 255*127/255 = 127, and entry 255 gives 0.
    auto blend = [](int target, int i) { return (target * i + 255 * (255 - i)) / 255; };
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<uint32_t>(blend(r, i)) | static_cast<uint32_t>(blend(g, i)) << 8 |
                     static_cast<uint32_t>(blend(b, i)) << 16;
}

Palette DefaultPalette()
{
    Palette p;
    BuildGradient(p, 0, 0, 0);
    return p;
}

PaletteLoad ReadPaletteFile(const QString& path, Palette& palette, QString* reason)
{
    QFile file(path);
    // A missing file sets no reason; only the damaged cases write *reason.
    if (!file.exists()) return PaletteLoad::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("it cannot be read");
        return PaletteLoad::Damaged;
    }
    const QList<QByteArray> lines = ReadTextLines(file);
    if (lines.size() < 256) {
        *reason = QStringLiteral("it holds %1 of the 256 colour lines").arg(lines.size());
        return PaletteLoad::Damaged;
    }
    Palette read;
    for (int i = 0; i < 256; ++i) {
        int rgb[3];
        if (!ReadThreeIntegers(lines[i], rgb)) {
            *reason = QStringLiteral("line %1 does not hold three numbers").arg(i + 1);
            return PaletteLoad::Damaged;
        }
        // Values outside 0..255 are taken as they stand and spill into the
        // neighbouring colour byte.
        read[i] = static_cast<uint32_t>(rgb[0] + 256LL * rgb[1] + 65536LL * rgb[2]);
    }
    palette = read;
    return PaletteLoad::Loaded;
}

}  // namespace vestra
