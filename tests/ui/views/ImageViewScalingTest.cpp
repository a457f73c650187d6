#include "support/QApplicationEnvironment.h"
#include "ui/views/ImageView.h"

#include <QBackingStore>
#include <QEventLoop>
#include <QPalette>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

// These tests hold at any scale factor; CTest also runs them with the
// desktop scaled by 2 and by 1.5, where blurred or seamed pictures show.

namespace vestra {
namespace {

// Neighbouring pixels differ in every channel, so a blend of two shows as a
// colour the picture does not have.
QImage Checkered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255 - 3 * x, 2 * y) : qRgb(0, 3 * x, 255 - 2 * y));
    return image;
}

void WaitFrames(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the window holds, as last painted: partial repaints included.
QImage BackingStoreImage(QWidget& window)
{
    QPaintDevice* device = window.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->copy();
}

// Every device pixel shows one of the picture pixels it covers: no blend
// with a neighbour and no shift by a pixel at a piece's or repaint's edge. At
// a whole factor that is exactly one picture pixel per block.
// Device pixels under `skip` (logical coordinates) are not checked.
void ExpectWholePixels(const QImage& shown, const QImage& picture, qreal ratio, const std::string& what,
                       QRect skip = {})
{
    int wrong = 0;
    QPoint first;
    const auto covered = [ratio](int device) {
        const int from = static_cast<int>(std::floor(device / ratio + 1e-9));
        const int to = static_cast<int>(std::ceil((device + 1) / ratio - 1e-9)) - 1;
        return std::pair{from, to};
    };
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const auto [x0, x1] = covered(x);
            const auto [y0, y1] = covered(y);
            if (x1 >= picture.width() || y1 >= picture.height()) continue;
            if (skip.intersects(QRect(QPoint(x0, y0), QPoint(x1, y1)))) continue;
            bool found = false;
            for (int py = y0; py <= y1; ++py)
                for (int px = x0; px <= x1; ++px) found |= shown.pixel(x, y) == picture.pixel(px, py);
            if (!found && wrong++ == 0) first = QPoint(x, y);
        }
    EXPECT_EQ(wrong, 0) << what << ": first wrong device pixel at " << first.x() << "," << first.y() << " (ratio "
                        << ratio << ")";
}

TEST(ImageViewScaling, EachPicturePixelIsAWholeBlockOfDevicePixels)
{
    const QImage ring = Checkered(41, 31);
    const PictureRing pieces[] = {{&ring, 0, 0}, {&ring, 17, 0}, {&ring, 0, 13}, {&ring, 40, 30}};
    for (const PictureRing& view : pieces) {
        ImageView widget([&view] { return view; }, [] { return PictureChanges{}; });
        widget.resize(41, 31);
        const QPixmap grabbed = widget.grab();
        ExpectWholePixels(grabbed.toImage().convertToFormat(QImage::Format_RGB32), Unrolled(view),
                          grabbed.devicePixelRatio(), "full paint");
    }
}

// What the window shows after a run of scrolls and painted columns is what a
// full redraw of the same picture shows: no seam, gap or stale line. A panel
// docked over the top of the picture, as the log is, keeps its place and its
// pixels while the picture scrolls under it.
TEST(ImageViewScaling, PartialRepaintsMatchAFullRedraw)
{
    QImage ring = Checkered(60, 40);
    PictureRing view{&ring, 0, 0};
    PictureChanges pending;
    ImageView widget([&view] { return view; }, [&pending] { return std::exchange(pending, PictureChanges{}); });
    widget.resize(60, 40);
    const QRect docked(1, 0, 58, 12);
    QWidget panel(&widget);
    panel.setGeometry(docked);
    panel.setAutoFillBackground(true);
    panel.setPalette(QPalette(QColor(0, 255, 0)));
    widget.show();
    WaitFrames(50);
    // Horizontal scrolls by odd and even steps, painting the new columns at
    // the right edge as the receive strip does; then the waterfall's way,
    // scrolling rows.
    const struct {
        int left, up;
    } steps[] = {{1, 0}, {3, 0}, {2, 0}, {5, 0}, {0, 1}, {0, 3}, {0, 2}, {7, 1}};
    for (const auto& step : steps) {
        view.offsetX = (view.offsetX + step.left) % ring.width();
        view.offsetY = (view.offsetY + step.up) % ring.height();
        for (int c = 0; c < step.left; ++c)
            for (int y = 0; y < ring.height(); ++y) {
                const int x = (view.offsetX + ring.width() - 1 - c) % ring.width();
                ring.setPixel(x, y, ring.pixel(x, y) ^ 0x00a0a0a0);
            }
        for (int r = 0; r < step.up; ++r)
            for (int x = 0; x < ring.width(); ++x) {
                const int y = (view.offsetY + ring.height() - 1 - r) % ring.height();
                ring.setPixel(x, y, ring.pixel(x, y) ^ 0x00505050);
            }
        pending.scrolledLeft = step.left;
        pending.scrolledUp = step.up;
        if (step.left) pending.Painted(ring.width() - step.left, ring.width() - 1);
        widget.ShowChanges();
        WaitFrames(40);
        const QImage onScreen = BackingStoreImage(widget).convertToFormat(QImage::Format_RGB32);
        const qreal ratio = qreal(onScreen.width()) / widget.width();
        const std::string what = "after scrolling " + std::to_string(step.left) + "," + std::to_string(step.up);
        ExpectWholePixels(onScreen, Unrolled(view), ratio, what, docked);
        EXPECT_EQ(panel.geometry(), docked) << what;
        for (const QPoint inside : {docked.topLeft() + QPoint(1, 1), docked.bottomRight() - QPoint(1, 1)})
            EXPECT_EQ(onScreen.pixel(inside * ratio), qRgb(0, 255, 0)) << what;
    }
}

}  // namespace
}  // namespace vestra
