#pragma once

#include <QImage>

namespace vestra::cli {

// The picture with a colour table of its own colours when it holds at most
// 256 of them, as the Hell strip and the waterfall do: the same pixels, in
// the form a PNG is written fastest from. Any other picture comes back as
// it is.
QImage WithColourTable(const QImage& picture);

}  // namespace vestra::cli
