#include "cli/PngFile.h"

#include "cli/ColourTable.h"

#include <QBuffer>

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>

namespace vestra::cli {

namespace {

void Append(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void Flush(png_structp) {}

// Bits a pixel for an index below `colours`: 1, 2, 4 or 8.
int DepthFor(qsizetype colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Writes the picture of a colour table through `png`. libpng reports an
// error by a jump back here, so nothing in this frame has a destructor.
bool WriteIndexed(png_structp png, png_infop info, const QImage& picture, const png_color* palette, int colours)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
                 DepthFor(colours), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(picture.dotsPerMeterX()),
                     static_cast<png_uint_32>(picture.dotsPerMeterY()), PNG_RESOLUTION_METER);
    // Rows of an index a byte: the filters would find nothing to predict,
    // and runs are what these pictures are made of.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < picture.height(); ++y) png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

std::optional<QByteArray> IndexedPng(const QImage& picture)
{
    std::array<png_color, 256> palette{};
    const QList<QRgb> table = picture.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i)
        palette[static_cast<size_t>(i)] = {static_cast<png_byte>(qRed(table[i])),
                                           static_cast<png_byte>(qGreen(table[i])),
                                           static_cast<png_byte>(qBlue(table[i]))};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    QByteArray bytes;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &bytes, Append, Flush);
        written = WriteIndexed(png, info, picture, palette.data(), static_cast<int>(table.size()));
    }
    png_destroy_write_struct(&png, &info);
    if (!written) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<QByteArray> EncodePng(const QImage& picture)
{
    const QImage tabled = WithColourTable(picture);
    if (tabled.format() == QImage::Format_Indexed8 && !tabled.colorTable().isEmpty()) return IndexedPng(tabled);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 80 is a light compression: a fifth more bytes than the
    // default for a tenth of the whole decode's time.
    if (!picture.save(&buffer, "PNG", 80)) return std::nullopt;
    return bytes;
}

}  // namespace vestra::cli
