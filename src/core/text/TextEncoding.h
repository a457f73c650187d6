#pragma once

#include <QByteArray>
#include <QString>

namespace vestra {

// The transmit chain works on single bytes of the Windows-1252 code page,
// the code page the byte tables of the terminal assume.

// Characters outside Windows-1252 become "?".
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
QChar Cp1252ToChar(unsigned char byte);

// A settings line is UTF-8; a line that is not valid UTF-8 comes from a
// file written on Windows and is taken as Windows-1252.
QString DecodeSettingsLine(const QByteArray& line);

}  // namespace vestra
