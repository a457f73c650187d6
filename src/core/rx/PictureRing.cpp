/*
 * Turns a ring picture back into visible order by copying pixels from their offset positions. In
 * the column-major case this is a transpose: output column x is read from ring row (x + offsetX)
 * mod the ring's height, starting at the area's top.
 */
#include "core/rx/PictureRing.h"

#include <cstring>

namespace vestra {

QImage UnrolledPart(const PictureRing& view, const QRect& area)
{
    const QImage& ring = *view.ring;
    const int W = ring.height();
    QImage out(area.size(), ring.format());
    for (int x = 0; x < area.width(); ++x) {
        const auto* from =
            reinterpret_cast<const QRgb*>(ring.constScanLine((area.left() + x + view.offsetX) % W)) + area.top();
        for (int y = 0; y < area.height(); ++y) reinterpret_cast<QRgb*>(out.scanLine(y))[x] = from[y];
    }
    return out;
}

QImage Unrolled(const PictureRing& view)
{
    const QImage& ring = *view.ring;
    if (view.columnMajor) return UnrolledPart(view, QRect(0, 0, ring.height(), ring.width()));
    if (view.offsetX == 0 && view.offsetY == 0) return ring;
    const int W = ring.width();
    const int H = ring.height();
    const int dx = view.offsetX;
    QImage out(W, H, ring.format());
    for (int y = 0; y < H; ++y) {
        const int source = (y + view.offsetY) % H;
        const auto* from = reinterpret_cast<const QRgb*>(ring.constScanLine(source));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Each row is split at dx: ring pixels dx..W-1 come first, then 0..dx-1. For W = 8 and dx
        // = 3, the row reads 3..7, then 0..2.
        std::memcpy(to, from + dx, (W - dx) * sizeof(QRgb));
        std::memcpy(to + (W - dx), from, dx * sizeof(QRgb));
    }
    return out;
}

}  // namespace vestra
