#include "cli/ColourTable.h"

#include <QColorSpace>

#include <array>
#include <cstdint>

namespace vestra::cli {

namespace {

// An open-addressed table of the colours met so far, with four times as
// many slots as a table may hold, so that a colour nearly always sits in the
// first slot it is looked for in.
class ColourIndex {
public:
    static constexpr int MaxColours = 256;

    ColourIndex() { indices.fill(-1); }

    // The colour's index, added when new; -1 when the table is full.
    int Find(QRgb colour)
    {
        const uint32_t slot = (colour * 0x9E3779B1u) >> (32 - SlotBits);
        if (keys[slot] == colour && indices[slot] >= 0) return indices[slot];
        return Probe(colour, slot);
    }

    QList<QRgb> table;

private:
    static constexpr int SlotBits = 10;
    static constexpr uint32_t Slots = 1u << SlotBits;

    int Probe(QRgb colour, uint32_t slot)
    {
        while (indices[slot] >= 0) {
            if (keys[slot] == colour) return indices[slot];
            slot = (slot + 1) & (Slots - 1);
        }
        if (table.size() == MaxColours) return -1;
        keys[slot] = colour;
        indices[slot] = static_cast<int16_t>(table.size());
        table.append(colour | 0xff000000u);  // RGB32 is opaque whatever its top byte holds
        return indices[slot];
    }

    std::array<QRgb, Slots> keys{};
    std::array<int16_t, Slots> indices{};
};

}  // namespace

QImage WithColourTable(const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32 || picture.isNull()) return picture;
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) return picture;
    ColourIndex colours;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int index = colours.Find(in[x]);
            if (index < 0) return picture;
            out[x] = static_cast<uchar>(index);
        }
    }
    indexed.setColorTable(colours.table);
    indexed.setDotsPerMeterX(picture.dotsPerMeterX());
    indexed.setDotsPerMeterY(picture.dotsPerMeterY());
    indexed.setColorSpace(picture.colorSpace());
    return indexed;
}

}  // namespace vestra::cli
