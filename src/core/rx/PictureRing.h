#pragma once

#include <QImage>
#include <QRect>

namespace vestra {

// A picture kept as a ring, so that scrolling moves an offset instead of
// memory: the visible pixel (x, y) is ring pixel ((x + offsetX) mod width,
// (y + offsetY) mod height).
struct PictureRing {
    const QImage* ring = nullptr;
    int offsetX = 0;
    int offsetY = 0;
};

// What changed in a picture since a view last asked: how far it scrolled
// (left and up, in pixels) and which columns were painted since, in
// picture coordinates after the scroll. `all` asks for a full redraw.
struct PictureChanges {
    int scrolledLeft = 0;
    int scrolledUp = 0;
    int firstColumn = 0;
    int lastColumn = -1;  // none painted when below firstColumn
    bool all = false;

    void Painted(int first, int last)
    {
        if (lastColumn < firstColumn) {
            firstColumn = first;
            lastColumn = last;
            return;
        }
        if (first < firstColumn) firstColumn = first;
        if (last > lastColumn) lastColumn = last;
    }
    bool Any() const { return all || scrolledLeft || scrolledUp || lastColumn >= firstColumn; }
};

// The visible picture of a ring, in order.
QImage Unrolled(const PictureRing& view);

}  // namespace vestra
