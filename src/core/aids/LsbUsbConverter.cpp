/*
 * Reads and prints numbers for the actual-frequency calculator and keeps its three frequencies
 * consistent. Each From method stores the value it is given and derives the other two from it with
 * the side tone, so the field the operator typed last drives the rest.
 */
#include "core/aids/LsbUsbConverter.h"

#include <charconv>
#include <cmath>

namespace vestra {

double ReadAtof(const QString& text)
{
    // Parsed here rather than by atof, whose decimal point follows the
    // operator's locale; infinities and overflow count as no number.
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r'))) ++first;
    const bool negative = first != last && *first == '-';
    // from_chars takes a leading minus but no plus, so the sign is taken off here and applied at
    // the end. A second sign, as in "--5", means no number and gives 0.
    if (first != last && (*first == '+' || *first == '-')) ++first;
    if (first != last && (*first == '+' || *first == '-')) return 0;
    double value = 0;
    const std::errc error = std::from_chars(first, last, value, std::chars_format::general).ec;
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

QString FormatGeneral(double value)
{
    return QString::asprintf("%.15g", value);
}

void LsbUsbConverter::FromLsb(double lsb)
{
    Lsb = lsb;
    // With SideTone 1 (a 1000 Hz tone), an LSB reading of 7040 gives Actual 7039 and USB 7038.
    Actual = Lsb - SideTone;
    Usb = Actual - SideTone;
}

void LsbUsbConverter::FromUsb(double usb)
{
    Usb = usb;
    Actual = Usb + SideTone;
    Lsb = Actual + SideTone;
}

void LsbUsbConverter::FromActual(double actual)
{
    Actual = actual;
    Lsb = Actual + SideTone;
    Usb = Actual - SideTone;
}

}  // namespace vestra
