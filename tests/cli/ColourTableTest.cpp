/*
 * Checks WithColourTable on made-up pictures. Pictures with up to 256 distinct colours come back
 * as Format_Indexed8 and larger ones as Format_RGB32. In both cases every pixel survives the
 * conversion and a PNG round trip. Translucent and null pictures are returned unchanged.
 */
#include "cli/ColourTable.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using vestra::cli::WithColourTable;

// A picture of `colours` different colours in runs of three pixels, each
// colour with a different red, green and blue.
QImage Stripes(int colours)
{
    // The width colours*3+5 lets x/3 pass every index before the modulo, so each of the `colours`
    // colours is present. For 257 that means 776 pixels across.
    QImage picture(colours * 3 + 5, 7, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int c = (x / 3 + y) % colours;
            // Blue is c/256*40, which keeps colours that share red and green apart. For example
            // c=0 gives (0,0,0) and c=256 gives (0,0,40), since 256%256 and 1792%256 are both 0.
            picture.setPixel(x, y, qRgb(c % 256, (c * 7) % 256, c / 256 * 40));
        }
    return picture;
}

QImage ThroughPng(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the reloaded picture must still equal the source after going through the
    // file.
    EXPECT_TRUE(picture.save(&buffer, "PNG", 80));
    return QImage::fromData(png, "PNG");
}

TEST(ColourTable, KeepsEveryPixelAndTablesOnlyPicturesOfAtMost256Colours)
{
    const struct {
        int colours;
        QImage::Format written;
    } cases[] = {{1, QImage::Format_Indexed8},
                 {3, QImage::Format_Indexed8},
                 {256, QImage::Format_Indexed8},
                 {257, QImage::Format_RGB32},
                 {600, QImage::Format_RGB32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        const QImage picture = Stripes(c.colours);
        const QImage tabled = WithColourTable(picture);
        EXPECT_EQ(tabled.format(), c.written);
        EXPECT_EQ(tabled.convertToFormat(QImage::Format_RGB32), picture);
        EXPECT_EQ(ThroughPng(tabled).convertToFormat(QImage::Format_RGB32), picture);
    }
}

TEST(ColourTable, LeavesOtherFormatsAlone)
{
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    // An ARGB32 picture has an alpha channel, so it falls outside the tabled case and must be
    // returned unchanged.
    EXPECT_EQ(WithColourTable(translucent), translucent);
    EXPECT_TRUE(WithColourTable(QImage()).isNull());
}

}  // namespace
