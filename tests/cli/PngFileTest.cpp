#include "cli/ColourTable.h"
#include "cli/PngFile.h"

#include <gtest/gtest.h>

namespace {

using vestra::cli::EncodePng;
using vestra::cli::WithColourTable;

// A picture of `colours` different colours in runs of three pixels, each
// colour with a different red, green and blue.
QImage Stripes(int colours)
{
    QImage picture(colours * 3 + 5, 7, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int c = (x / 3 + y) % colours;
            picture.setPixel(x, y, qRgb(c % 256, (c * 7) % 256, c / 256 * 40));
        }
    return picture;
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
    }
}

TEST(ColourTable, LeavesOtherFormatsAlone)
{
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    EXPECT_EQ(WithColourTable(translucent), translucent);
    EXPECT_TRUE(WithColourTable(QImage()).isNull());
}

// Pictures of up to 2, 4 and 16 colours are packed several pixels a byte;
// rows of odd widths end inside a byte.
TEST(PngFile, WritesEveryPixelWhateverTheNumberOfColours)
{
    for (const int colours : {1, 2, 3, 4, 5, 16, 17, 255, 256, 257, 1000}) {
        SCOPED_TRACE(colours);
        const QImage picture = Stripes(colours);
        const std::optional<QByteArray> png = EncodePng(picture);
        ASSERT_TRUE(png);
        EXPECT_EQ(QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    }
    EXPECT_FALSE(EncodePng(QImage()));
}

}  // namespace
