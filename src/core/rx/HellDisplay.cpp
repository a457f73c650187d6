/*
 * Paints the receive strip into a QImage whose rows form a ring. Each painter writes through a
 * Canvas taken once at the start of its step, maps a visible row y to ring row (y + top) mod
 * height and reports the columns it painted. It returns a Step saying whether a column ended and
 * how many rows the caller must scroll. Scroll only advances top and whitens the rows it frees,
 * and SetSize rebuilds the picture in visible order.
 */
#include "core/rx/HellDisplay.h"

#include <algorithm>
#include <cstring>

namespace vestra {

HellDisplay::HellDisplay() : image(DefaultWidth, DefaultHeight, QImage::Format_RGB32)
{
    image.fill(Background);
}

void HellDisplay::SetSize(int width, int height)
{
    // The copy is taken from Image(), which is already in visible order, so the new ring starts
    // unrotated and top must return to 0.
    image = ResizedKeepingTopLeft(Image(), width, height, Background);
    top = 0;
    ImageWidth = image.width();
    ImageHeight = image.height();
    lookers.Reset();
}

HellDisplay::Step HellDisplay::PaintPixels(const QRgb* colours, int n, bool big, int rows, int lineWrapping, int* used)
{
    const Canvas canvas = Paint();
    const int H = ImageHeight;
    const int W = ImageWidth;
    const int x = ColumnX;
    // For 14 rows at normal size: a 28-row band and 14-row columns, so the lower copy at H - k + r
    // sits one column right of, and one column height below, the upper copy at H - d + r.
    const int d = big ? 4 * rows : 2 * rows;  // line band
    const int k = big ? 2 * rows : rows;      // column height
    const int e = big ? 2 * lineWrapping : lineWrapping;
    const int width = big ? 2 : 1;
    // The start of a line continues the end of the line above.
    const bool continued = x < e;
    // The continued copy lies d + 1 rows higher, past the end of the line above: with W = 800, e =
    // 10 and normal pixels, x = -1 gives xc = 791.
    const int xc = W - e + x + (big ? 3 : 2);
    // The pixels left in this column. A position outside the column (after
    // a change of rows) paints one pixel in the order of single steps.
    const bool regular = RowIndex >= 0 && RowIndex < k;
    // Example: RowIndex 13 and n = 20 paint 14 pixels, rows 13 down to 0, and end the column.
    const int count = regular ? std::min(n, RowIndex + 1) : 1;

    // The separators are the same for every pixel of a column, and in a
    // regular column the pixels' rows never meet them: written once.
    if (regular) {
        canvas.Run(x, H - d - 1, width, Separator);
        if (continued) canvas.Run(xc, H - 2 * d - 2, width, Separator);
    }
    const bool inside = x >= 0 && x + 2 * width <= W && (!continued || (xc >= 0 && xc + 2 * width <= W));
    if (regular && inside) {
        // Every copy lies within the picture's width: only the rows are checked.
        auto put = [&canvas, H, width](int y, int px, QRgb c) {
            if (y < 0 || y >= H) return;
            const int row = y + canvas.top >= H ? y + canvas.top - H : y + canvas.top;
            QRgb* p = reinterpret_cast<QRgb*>(canvas.bits + row * canvas.stride) + px;
            p[0] = c;
            if (width == 2) p[1] = c;
        };
        for (int i = 0; i < count; ++i) {
            const int r = RowIndex - i;
            put(H - d + r, x, colours[i]);
            put(H - k + r, x + width, colours[i]);
            if (continued) {
                put(H - 2 * d - 1 + r, xc, colours[i]);
                put(H - d - k - 1 + r, xc + width, colours[i]);
            }
        }
        // put bypasses Set and Run, so the painted bounds are widened here by hand.
        canvas.firstX = std::min(canvas.firstX, x);
        canvas.lastX = std::max(canvas.lastX, x + 2 * width - 1);
        if (continued) {
            canvas.firstX = std::min(canvas.firstX, xc);
            canvas.lastX = std::max(canvas.lastX, xc + 2 * width - 1);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const int r = RowIndex - i;
            const QRgb c = colours[i];
            // The separator goes down before each pixel, as a single step would write it, so a
            // stray row that lands on the separator row keeps the pixel.
            if (!regular) canvas.Run(x, H - d - 1, width, Separator);
            canvas.Run(x, H - d + r, width, c);
            canvas.Run(x + width, H - k + r, width, c);
            if (continued) {
                if (!regular) canvas.Run(xc, H - 2 * d - 2, width, Separator);
                canvas.Run(xc, H - 2 * d - 1 + r, width, c);
                canvas.Run(xc + width, H - d - k - 1 + r, width, c);
            }
        }
    }

    Painted(canvas.firstX, canvas.lastX);
    *used = count;
    Step step;
    // The column ends once RowIndex drops below zero, and the next column starts at row k - 1.
    // Past W - e the line wraps to ColumnX = -width: the upper copy of that first column falls
    // left of the picture, its lower copy lands at x = 0, and the caller scrolls one band plus its
    // separator row.
    RowIndex -= count;
    if (RowIndex >= 0) return step;
    step.columnComplete = true;
    RowIndex = k - 1;
    ColumnX += width;
    if (ColumnX > W - e) {
        ColumnX = -width;
        step.scrollRows = d + 1;
    }
    return step;
}

HellDisplay::Step HellDisplay::PaintPixelPair(QRgb low, QRgb high, bool big)
{
    const Canvas canvas = Paint();
    const int H = ImageHeight;
    const int x = ColumnX;
    const int r = RowIndex;
    // Duplo always has 14 rows per column, so these are the band and column height that
    // PaintPixels uses with rows = 14.
    const int d = big ? 56 : 28;
    const int k = big ? 28 : 14;
    const int width = big ? 2 : 1;

    const int separatorY = H - d - 1, upperY = H - d + r, lowerY = H - k + r;
    if (x >= 0 && x + 4 * width <= ImageWidth && separatorY >= 0 && upperY >= 0 && lowerY < H) {
        // Every pixel inside the picture (the usual case): straight to the
        // three rows.
        auto line = [&canvas, H](int y) {
            const int row = y + canvas.top >= H ? y + canvas.top - H : y + canvas.top;
            return reinterpret_cast<QRgb*>(canvas.bits + row * canvas.stride);
        };
        QRgb* separator = line(separatorY) + x;
        QRgb* upper = line(upperY) + x;
        // Each channel's pixel is width columns wide, low and high side by side; the lower copy is
        // shifted 2 width to the right.
        QRgb* lower = line(lowerY) + x + 2 * width;
        for (int i = 0; i < width; ++i) {
            separator[i] = separator[width + i] = Separator;
            upper[i] = lower[i] = low;
            upper[width + i] = lower[width + i] = high;
        }
        Painted(x, x + 4 * width - 1);
    } else {
        for (int i = 0; i < 2 * width; ++i) canvas.Set(x + i, separatorY, Separator);
        for (int i = 0; i < width; ++i) {
            canvas.Set(x + i, upperY, low);
            canvas.Set(x + width + i, upperY, high);
            canvas.Set(x + 2 * width + i, lowerY, low);
            canvas.Set(x + 3 * width + i, lowerY, high);
        }
        Painted(canvas.firstX, canvas.lastX);
    }
    Step step;
    if (--RowIndex >= 0) return step;
    step.columnComplete = true;
    RowIndex = k - 1;
    ColumnX += 2 * width;
    // The wrap happens only past the full width; no line-wrapping margin applies in this mode.
    if (ColumnX > ImageWidth) {
        ColumnX = -width;
        step.scrollRows = d + 1;
    }
    return step;
}

HellDisplay::Step HellDisplay::PaintCmtColumn(const float* m)
{
    const Canvas canvas = Paint();
    const int H = ImageHeight;
    for (int j = 1; j <= 30; ++j) {
        // A 0.25, 1, 0.25 smoothing over neighbouring bins, scaled by 0.05. For example,
        // magnitudes of 2000 in all three bins give 150, which is painted as grey 0x696969; a
        // stronger signal paints darker.
        const double level = ((0.1 * m[j + 1] * 0.25) + (0.1 * m[j]) + (0.1 * m[j - 1] * 0.25)) * 0.5;
        // The 1e6 cap before the cast keeps large levels within int range, and the result is then
        // limited to 255.
        const int v = std::min(static_cast<int>(std::min(level, 1e6)), 255);
        canvas.Set(ColumnX, H - j, 0xFF000000 | (0xFFFFFF - static_cast<QRgb>(v) * 0x010101));
    }
    canvas.Set(ColumnX, H - 30, Separator);
    Painted(canvas.firstX, canvas.lastX);

    Step step;
    step.columnComplete = true;
    if (++ColumnX > ImageWidth) {
        step.scrollRows = 30;
        ColumnX = 0;
    }
    return step;
}

void HellDisplay::Scroll(int rows)
{
    const int H = ImageHeight;
    rows = std::clamp(rows, 0, H);
    if (rows == 0) return;
    // Example: H = 400, top = 390 and 29 rows give top = 19. Visible rows 371..399 then map to
    // ring rows 390..18, which held the old top rows and are whitened.
    top = (top + rows) % H;
    for (int y = H - rows; y < H; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine((y + top) % H)), ImageWidth, Background);
    lookers.Scrolled(0, rows);
}

QImage ResizedKeepingTopLeft(const QImage& image, int width, int height, QRgb fill)
{
    QImage resized(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    resized.fill(fill);
    const int copyWidth = std::min(resized.width(), image.width());
    for (int y = 0; y < std::min(resized.height(), image.height()); ++y)
        std::memcpy(resized.scanLine(y), image.constScanLine(y), copyWidth * sizeof(QRgb));
    return resized;
}

}  // namespace vestra
