#pragma once

#include <QStringList>

namespace vestra::cli {

// Each command takes its arguments (without the command word), prints a
// one-line error on stderr when it fails and returns the exit status.
int RunEncode(const QStringList& args);
// Whether encode's arguments name a transmit font that only the system's
// text renderer can draw: only then does it need a GUI application.
bool EncodeNeedsSystemFonts(const QStringList& args);
int RunDecode(const QStringList& args);

}  // namespace vestra::cli
