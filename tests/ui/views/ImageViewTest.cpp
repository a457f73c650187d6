/*
 * Checks that an ImageView paints a PictureRing unrolled from its offsets into the widget's
 * top-left corner and fills the rest of the widget with white, for a ring stored by rows and for
 * one stored by columns. Numbered gives every pixel its own coordinates, so a misplaced pixel
 * shows up as a wrong pair of numbers. Each case compares what the widget painted against
 * Unrolled(view).
 */
#include "support/QApplicationEnvironment.h"
#include "ui/views/ImageView.h"

#include <gtest/gtest.h>

namespace vestra {
namespace {

// A picture whose every pixel tells its own coordinates.
QImage Numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red holds x and green holds y, and each channel is one byte, so coordinates stay readable
    // only while both sizes are below 256.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}

TEST(ImageView, ShowsTheRingInOrderAndWhiteBeyondIt)
{
    const QImage ring = Numbered(40, 30);
    const struct {
        int dx, dy;
    } offsets[] = {{0, 0}, {13, 0}, {0, 29}, {39, 11}};
    for (const auto& o : offsets) {
        const PictureRing view{&ring, o.dx, o.dy};
        ImageView widget([&view] { return view; }, [] { return PictureChanges{}; });
        // The widget is 10 pixels wider and 5 taller than the 40x30 ring, so (45,10) and (10,32)
        // fall outside the picture and must be white.
        widget.resize(50, 35);
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(0, 0, 40, 30), Unrolled(view)) << o.dx << " " << o.dy;
        EXPECT_EQ(shown.pixel(45, 10), qRgb(255, 255, 255));
        EXPECT_EQ(shown.pixel(10, 32), qRgb(255, 255, 255));
    }
}

TEST(ImageView, ShowsAColumnMajorRingTurnedToColumns)
{
    // The ring's rows are the picture's columns: ring pixel (y, r) shows at
    // x = r - dx (mod 40), y. Drawn whole and as the repaint of two columns.
    const QImage ring = Numbered(30, 40);
    for (int dx : {0, 17, 39}) {
        const PictureRing view{&ring, dx, 0, true};
        ImageView widget([&view] { return view; }, [] { return PictureChanges{}; });
        widget.resize(50, 35);
        QImage shown(50, 35, QImage::Format_RGB32);
        shown.fill(Qt::black);
        widget.render(&shown);
        // Repaints only columns 38 and 39 over the whole paint, so a partial repaint that maps the
        // ring wrongly overwrites good pixels.
        widget.render(&shown, QPoint(38, 0), QRegion(38, 0, 2, 30));
        const QImage unrolled = Unrolled(view);
        ASSERT_EQ(unrolled.size(), QSize(40, 30));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // For example, with dx = 17, picture pixel (30, 5) comes from ring row (30 + 17) %
                // 40 = 7, column 5, whose colour is qRgb(5, 7, 7).
                ASSERT_EQ(unrolled.pixel(x, y), qRgb(y, (x + dx) % 40, 7)) << dx << ": " << x << ", " << y;
                ASSERT_EQ(shown.pixel(x, y), unrolled.pixel(x, y)) << dx << ": " << x << ", " << y;
            }
        EXPECT_EQ(shown.pixel(45, 10), qRgb(255, 255, 255));
        EXPECT_EQ(shown.pixel(10, 32), qRgb(255, 255, 255));
    }
}

}  // namespace
}  // namespace vestra
