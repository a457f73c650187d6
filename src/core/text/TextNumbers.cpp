/*
 * Reads text lines and leading numbers with std::from_chars, so parsing never depends on the
 * locale.
 */
#include "core/text/TextNumbers.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace vestra {

namespace {

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

QList<QByteArray> ReadTextLines(QIODevice& file)
{
    // Split on LF, then drop the empty entry after a final break and each line's CR; e.g.
    // "a\r\nb\n" gives "a" and "b", and an empty file gives no lines.
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

double LeadingNumber(const QByteArray& text)
{
    const char* p = SkipBlanks(text.constData(), text.constData() + text.size());
    const char* end = text.constData() + text.size();
    // from_chars rejects a leading "+", so it is skipped here; any failure, including out of
    // range, yields 0.
    if (p < end && *p == '+') ++p;
    double value = 0;
    const auto [rest, error] = std::from_chars(p, end, value, std::chars_format::general);
    return error == std::errc() ? value : 0.0;
}

bool ReadThreeIntegers(const QByteArray& text, long long values[3])
{
    const char* p = text.constData();
    const char* end = p + text.size();
    for (int i = 0; i < 3; ++i) {
        p = SkipBlanks(p, end);
        if (p < end && *p == '+') ++p;
        const auto [rest, error] = std::from_chars(p, end, values[i]);
        // An overflowing number is still consumed up to its last digit, so the next read starts
        // after it.
        if (error == std::errc::result_out_of_range)
            values[i] = *p == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        else if (error != std::errc())
            return false;
        p = rest;
    }
    return true;
}

}  // namespace vestra
