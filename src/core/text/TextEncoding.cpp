/*
 * Converts between QString and single Windows-1252 bytes: bytes below 0x80 and from 0xA0 up keep
 * their value as code point, and only 0x80..0x9F go through the table, in both directions.
 */
#include "core/text/TextEncoding.h"

#include <QStringDecoder>

#include <array>

namespace vestra {

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 marks the five undefined positions,
// which map to the C1 control of the same value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QChar Cp1252ToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t u = HighControls[byte - 0x80];
        return QChar(u ? u : char16_t(byte));
    }
    return QChar(char16_t(byte));
}

QString FromCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text += Cp1252ToChar(static_cast<unsigned char>(b));
    return text;
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Each UTF-16 unit is converted alone, so a character outside the basic plane yields two
        // bytes; other units search the 32 slots, an empty slot standing for its own C1 code
        // point.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        char out = '?';
        for (int i = 0; i < 32; ++i) {
            const char16_t mapped = HighControls[i] ? HighControls[i] : char16_t(0x80 + i);
            if (mapped == u) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes += out;
    }
    return bytes;
}

QString DecodeSettingsLine(const QByteArray& line)
{
    // Stateless, so each line is judged on its own; one invalid sequence, e.g. a lone 0xE9 byte,
    // sends the whole line through FromCp1252, giving U+00E9.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    return FromCp1252(line);
}

}  // namespace vestra
