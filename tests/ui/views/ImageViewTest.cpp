#include "support/QApplicationEnvironment.h"
#include "ui/views/ImageView.h"


#include <gtest/gtest.h>

namespace vestra {
namespace {

// A picture whose every pixel tells its own coordinates.
QImage Numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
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
        widget.resize(50, 35);
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(0, 0, 40, 30), Unrolled(view)) << o.dx << " " << o.dy;
        EXPECT_EQ(shown.pixel(45, 10), qRgb(255, 255, 255));
        EXPECT_EQ(shown.pixel(10, 32), qRgb(255, 255, 255));
    }
}

}  // namespace
}  // namespace vestra
