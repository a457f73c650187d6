#pragma once

#include <QIcon>
#include <QString>

namespace vestra {

// The toolbar's pictures, drawn here as small vector drawings so that they
// stay sharp at any screen scale. Names: RX, Setup, In, Out, Zoom, DX,
// Snap, Log, AGC; any other name gives an empty icon.
QIcon ToolbarIcon(const QString& name);

}  // namespace vestra
