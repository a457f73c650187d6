#pragma once

#include <QByteArray>

#include <cstdint>

namespace vestra {

class Terminal;

// The token of the current mode ("$FELD" ... "$CW"); empty in MS-Duplo.
QByteArray CurrentModeToken(int operatingMode);

// Replacement text of a macro token (the word after "$", compared exactly)
// and its side effect on the terminal: mode switch, DX flag, playback volume,
// QSO data. A token outside the table comes back as "$" + token.
QByteArray ExpandMacroToken(Terminal& terminal, const QByteArray& token);

// Playback volume of a "$P<n>" token: n × 256, within 0..0xFFFF, the same on
// both channels (left in the low 16 bits, right in the high 16 bits).
uint32_t PlaybackVolumeFor(int n);

}  // namespace vestra
