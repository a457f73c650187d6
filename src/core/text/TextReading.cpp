/*
 * Holds the program's line splitter and its locale-free readers of a leading integer or decimal.
 * The QString and QByteArray overloads reduce to a string_view; TakeInteger and ReadNumber do the
 * work, and the Leading* wrappers turn their nullopt into 0, ReadThreeIntegers into false.
 */
#include "core/text/TextReading.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// Characters beyond Latin-1 end a number anyway; unicode blanks in front of
// it are skipped as the ASCII ones are.
QByteArray NumberBytes(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return text.mid(i).toLatin1();
}

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

// Length of the longest decimal-number shape at the start of `text` (sign,
// digits, ".", digits, exponent with digits); 0 when there is no digit.
size_t DecimalShapeLength(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    }
    // A sign or "." without digits is no number; an exponent counts only with digits, so "1e"
    // measures 1 and "12.5e+3x" measures 7.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

QList<QByteArray> SplitLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF ends one line; any other CR or LF ends a line of its own,
        // so "a\rb\r\n\nc" gives "a", "b", "" and "c".
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

QList<QByteArray> ReadTextLines(QIODevice& file) { return SplitLines(file.readAll()); }

std::optional<int> TakeInteger(std::string_view& text)
{
    std::string_view rest = text;
    SkipBlanks(rest);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Only `rest` has moved so far, so on nullopt the caller's `text` stays where it was.
    if (rest.empty() || !IsDigit(rest.front())) return std::nullopt;
    // One beyond INT_MAX is kept so that INT_MIN itself reads exactly.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    while (!rest.empty() && IsDigit(rest.front())) {
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing: "-2147483648" negates
        // exactly to INT_MIN, while "99999999999" ends at INT_MAX.
        value = std::min(limit, value * 10 + (rest.front() - '0'));
        rest.remove_prefix(1);
    }
    text = rest;
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

int LeadingInteger(std::string_view text) { return TakeInteger(text).value_or(0); }

int LeadingInteger(const QString& text) { return LeadingInteger(View(NumberBytes(text))); }

std::optional<double> ReadNumber(std::string_view text)
{
    SkipBlanks(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // "+-5" is refused here because from_chars would otherwise read the "-5" that remains.
    if (plus && !text.empty() && text.front() == '-') return std::nullopt;
    // Shorter prefixes are tried until from_chars reads the whole prefix as a finite value, e.g.
    // "2.5e999" fails out of range at 7 characters and reads as 2.5e99 at 6; a cut such as "1e"
    // fails the end check.
    for (size_t length = DecimalShapeLength(text); length > 0; --length) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
        if (error == std::errc() && end == text.data() + length && std::isfinite(value)) return value;
    }
    return std::nullopt;
}

double LeadingNumber(std::string_view text) { return ReadNumber(text).value_or(0.0); }

double LeadingNumber(const QString& text) { return LeadingNumber(View(NumberBytes(text))); }

double LeadingNumber(const QByteArray& text) { return LeadingNumber(View(text)); }

bool ReadThreeIntegers(std::string_view text, int values[3])
{
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> value = TakeInteger(text);
        // TakeInteger skips blanks itself and needs no separator, so "1-2-3" reads as 1, -2, -3;
        // on failure the values already read stay written.
        if (!value) return false;
        values[i] = *value;
    }
    return true;
}

bool ReadThreeIntegers(const QByteArray& text, int values[3]) { return ReadThreeIntegers(View(text), values); }

}  // namespace vestra
