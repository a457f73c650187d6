#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace vestra {

// The one line splitter of every text file the program reads (settings,
// filters, palettes, callbook, files to send): LF, CR LF and bare CR all end
// a line; no empty entry after a final line break.
QList<QByteArray> SplitLines(const QByteArray& text);
QList<QByteArray> ReadTextLines(QIODevice& file);

// The one reader of a number at the start of a text. Blanks are skipped, a
// sign is taken, and the longest valid prefix is read ("12abc" is 12); a
// text without one gives 0.
//
// Integers are decimal and saturate at the int range instead of wrapping.
// TakeInteger also moves `text` past what it read; nullopt when no digit.
std::optional<int> TakeInteger(std::string_view& text);
int LeadingInteger(std::string_view text);
int LeadingInteger(const QString& text);

// Decimals take "." as decimal point whatever the locale and an exponent
// only when digits follow it; a prefix that would not be a finite number is
// shortened until it is ("1e400" reads as 1e40).
// ReadNumber gives nullopt where LeadingNumber gives 0 for want of a number.
std::optional<double> ReadNumber(std::string_view text);
double LeadingNumber(std::string_view text);
double LeadingNumber(const QString& text);
double LeadingNumber(const QByteArray& text);

// Three integers separated by blanks, as "%d %d %d" reads them; false when
// the text does not start with three integers.
bool ReadThreeIntegers(std::string_view text, int values[3]);
bool ReadThreeIntegers(const QByteArray& text, int values[3]);

}  // namespace vestra
