#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

namespace vestra {

// The lines of an open text file as a line list reads them: CR LF or LF
// endings, no empty entry after a final line break.
QList<QByteArray> ReadTextLines(QIODevice& file);

// The longest decimal number at the start of the text (blanks skipped,
// "." as decimal point whatever the locale); 0 when there is none.
double LeadingNumber(const QByteArray& text);

// Reads three integers separated by blanks, as "%d %d %d" does; false when
// the text does not start with three integers. Numbers too long for a
// long long saturate.
bool ReadThreeIntegers(const QByteArray& text, long long values[3]);

}  // namespace vestra
