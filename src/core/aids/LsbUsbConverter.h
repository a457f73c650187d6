#pragma once

#include <QString>

namespace vestra {

// Number reading as C's atof: leading blanks skipped, the longest numeric
// prefix taken, 0 when there is none.
double ReadAtof(const QString& text);

// Shortest general notation with up to 15 significant digits ("%.15g").
QString FormatGeneral(double value);

// Actual-frequency calculator: dial readings in LSB and USB and the true
// frequency of a signal heard at the side tone. Frequencies in kHz.
class LsbUsbConverter {
public:
    double Lsb = 0;
    double Usb = 0;
    double Actual = 0;
    double SideTone = 0;  // kHz

    void SetSideToneHz(double hertz) { SideTone = hertz * 0.001; }
    void FromLsb(double lsb);
    void FromUsb(double usb);
    void FromActual(double actual);
};

}  // namespace vestra
