#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace vestra {

class Terminal;
struct Settings;

// The token of the current mode ("$FELD" ... "$CW"); empty in MS-Duplo.
QByteArray CurrentModeToken(int operatingMode);

// Replacement text of a macro token (the word after "$", compared exactly)
// and its side effect on the terminal: mode switch, DX flag, playback volume,
// QSO data. A token outside the table comes back as "$" + token.
QByteArray ExpandMacroToken(Terminal& terminal, const QByteArray& token);

// Tokens whose text leads back to themselves, directly or through other
// tokens ("$CQ" in the CQ text, "$BUTTON1" in button 1's text, a call sign
// holding "$QRZ"). When such a token expands, each reference that would lead
// back to it is left out, so every expansion ends and the transmit buffer
// stays bounded.
QList<QByteArray> SelfReferringTokens(const Settings& settings);

// Tells the operator about the tokens that refer to themselves, if any, and
// what is sent in their place. Called where macro texts are defined.
void WarnAboutSelfReferringMacros(Terminal& terminal);

// Playback volume of a "$P<n>" token: n × 256, within 0..0xFFFF, the same on
// both channels (left in the low 16 bits, right in the high 16 bits).
uint32_t PlaybackVolumeFor(int n);

}  // namespace vestra
