#pragma once

#include "core/rx/PictureRing.h"

#include <QImage>

namespace vestra {

// The receive strip: pixels are stacked bottom-up into columns, columns run
// left to right, every column is drawn twice (the lower copy one column
// further right), and a full line scrolls the picture up. This class holds
// the picture and the painting position; the caller applies AGC and the
// palette and handles snapshots and repaints. The rows are kept as a ring,
// so that a scroll moves the top row instead of the picture.
class HellDisplay {
public:
    static constexpr int DefaultWidth = 800;
    static constexpr int DefaultHeight = 400;
    static constexpr QRgb Separator = 0xFF808080;
    static constexpr QRgb Background = 0xFFFFFFFF;

    HellDisplay();
    // Resizes the picture without redrawing it: the old content stays at the
    // top left, new area is white.
    void SetSize(int width, int height);

    // What a painting step asks of the caller.
    struct Step {
        bool columnComplete = false;
        int scrollRows = 0;  // a new line starts: snapshot check, then Scroll(scrollRows)
    };
    // One pixel of a single-channel mode with `rows` pixels per column.
    Step PaintPixel(QRgb c, bool big, int rows, int lineWrapping)
    {
        int used = 0;
        return PaintPixels(&c, 1, big, rows, lineWrapping, &used);
    }
    // The next of n pixels, as PaintPixel calls, up to the end of the
    // current column: *used tells how many were painted, the step is that of
    // the last one (a column is complete only at its end).
    Step PaintPixels(const QRgb* colours, int n, bool big, int rows, int lineWrapping, int* used);
    // One pixel of each Duplo channel; 14 rows per column.
    Step PaintPixelPair(QRgb low, QRgb high, bool big);
    // One C/MT column from the 32 magnitudes around the tuned frequency.
    Step PaintCmtColumn(const float* m);
    // Moves the picture up by `rows` and whitens the rows freed at the bottom.
    void Scroll(int rows);

    // The visible picture in order (made on demand from the ring).
    const QImage& Image() const { return lookers.Image(Ring()); }
    PictureRing Ring() const { return PictureRing{&image, 0, top}; }
    // The changes since the last call, for a view's partial repaint.
    PictureChanges TakeChanges() { return lookers.TakeChanges(); }

    int ColumnX = 0;
    int RowIndex = 0;
    int ImageWidth = DefaultWidth;
    int ImageHeight = DefaultHeight;
    int LinesUntilSnapshot = DefaultHeight;

private:
    // Pixel writes through the picture's memory, taken once per painting
    // step (taking it makes the picture unshared).
    // Painted columns are gathered into `changes` after each step.
    struct Canvas {
        uchar* bits;
        qsizetype stride;
        int width;
        int height;
        int top;
        mutable int firstX;
        mutable int lastX;
        void Set(int x, int y, QRgb c) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height) return;
            const int row = y + top >= height ? y + top - height : y + top;
            reinterpret_cast<QRgb*>(bits + row * stride)[x] = c;
            if (x < firstX) firstX = x;
            if (x > lastX) lastX = x;
        }
        // `count` (1 or 2: a normal or a big pixel) pixels from (x, y) to
        // the right, as that many Set calls.
        void Run(int x, int y, int count, QRgb c) const
        {
            if (y < 0 || y >= height) return;
            const int from = x < 0 ? 0 : x;
            const int to = x + count > width ? width : x + count;
            if (from >= to) return;
            const int row = y + top >= height ? y + top - height : y + top;
            QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride);
            line[from] = c;
            if (to - from > 1) line[from + 1] = c;
            if (from < firstX) firstX = from;
            if (to - 1 > lastX) lastX = to - 1;
        }
    };
    Canvas Paint() { return Canvas{image.bits(), image.bytesPerLine(), ImageWidth, ImageHeight, top, ImageWidth, -1}; }
    // Takes the painted columns as values: a canvas whose address escaped
    // would be reread after every pixel stored.
    void Painted(int firstX, int lastX) { lookers.Painted(firstX, lastX); }
    QImage image;  // the ring: visible row y is ring row (y + top) mod height
    int top = 0;
    RingLookers lookers;
};

// A picture of the new size (at least 1 x 1) holding the old content at the
// top left, the rest filled with `fill`: a resize without redrawing.
QImage ResizedKeepingTopLeft(const QImage& image, int width, int height, QRgb fill);

}  // namespace vestra
