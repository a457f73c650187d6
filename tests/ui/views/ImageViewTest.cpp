#include "support/QApplicationEnvironment.h"
#include "ui/views/ImageView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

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

TEST(ImageView, ChangesAreTakenOncePerFrame)
{
    const QImage ring = Numbered(10, 10);
    int taken = 0;
    ImageView widget(
        [&ring] {
            return PictureRing{&ring, 0, 0};
        },
        [&taken] {
            ++taken;
            return PictureChanges{};
        });
    // The first changes are taken once the current work is done, without
    // waiting for a timer; changes right after that wait for the frame to
    // pass and are then taken together once.
    for (int i = 0; i < 50; ++i) widget.PictureChanged();
    EXPECT_EQ(taken, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 1);
    for (int i = 0; i < 50; ++i) widget.PictureChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 1);
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(taken, 2);
}

}  // namespace
}  // namespace vestra
