#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace vestra::cli {

// The picture as the bytes of a PNG file; nothing when it cannot be encoded.
// A picture of at most 256 colours, as the Hell strip and the waterfall are,
// is written with its colour table, packed to as few bits a pixel as its
// colours need and compressed in runs, which suits rows of paper and ink:
// several times faster and smaller than a full-colour PNG. Any other
// picture is written in full colour with a light compression.
std::optional<QByteArray> EncodePng(const QImage& picture);

}  // namespace vestra::cli
