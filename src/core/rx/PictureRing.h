#pragma once

#include <QImage>
#include <QRect>

namespace vestra {

// A picture kept as a ring, so that scrolling moves an offset instead of
// memory: the visible pixel (x, y) is ring pixel ((x + offsetX) mod width,
// (y + offsetY) mod height). A picture that grows by whole columns keeps
// them as the ring's rows (`columnMajor`), so that a new column is written
// in one piece: the visible pixel (x, y) is then ring pixel (y, (x + offsetX)
// mod the ring's height), and offsetY is 0.
struct PictureRing {
    const QImage* ring = nullptr;
    int offsetX = 0;
    int offsetY = 0;
    bool columnMajor = false;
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
// The part `area` of the visible picture of a column-major ring (within it).
QImage UnrolledPart(const PictureRing& view, const QRect& area);

// What a picture kept as a ring keeps for those who look at it: the changes
// no view has taken yet, and the picture in order, made on demand (for
// snapshots and written pictures) and made again only after a change.
class RingLookers {
public:
    // Every view draws the whole picture again.
    void Reset()
    {
        changes = PictureChanges{};
        changes.all = true;
        stale = true;
    }
    void Scrolled(int left, int up)
    {
        changes.scrolledLeft += left;
        changes.scrolledUp += up;
        stale = true;
    }
    // Columns first..last were painted (none when last < first).
    void Painted(int first, int last)
    {
        if (last >= first) changes.Painted(first, last);
        stale = true;
    }
    PictureChanges TakeChanges()
    {
        const PictureChanges taken = changes;
        changes = PictureChanges{};
        return taken;
    }
    // The ring's picture in order; the ring itself while it is not turned.
    const QImage& Image(const PictureRing& view) const
    {
        if (!view.columnMajor && view.offsetX == 0 && view.offsetY == 0) return *view.ring;
        if (stale) {
            picture = Unrolled(view);
            stale = false;
        }
        return picture;
    }

private:
    PictureChanges changes;
    mutable QImage picture;
    mutable bool stale = true;
};

}  // namespace vestra
