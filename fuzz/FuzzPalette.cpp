// A damaged palette file: refused with a reason or read into 256 colours.
#include "FuzzInput.h"

#include "core/rx/Palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    const QString path = fuzz::WriteInput(QStringLiteral("colours.pal"), fuzz::Bytes(data, size));
    Palette palette = DefaultPalette();
    QString reason;
    ReadPaletteFile(path, palette, &reason);
    return 0;
}
