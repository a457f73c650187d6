#pragma once

#include "core/aids/LsbUsbConverter.h"

#include <QDialog>

class QLineEdit;

namespace vestra {

// The actual-frequency calculator: editing one field recomputes the others.
// Kept for the life of the program, so its values and texts persist.
class ActualFrequencyDialog : public QDialog {
    Q_OBJECT

public:
    explicit ActualFrequencyDialog(QWidget* parent = nullptr);

    // Puts the audio centre frequency (Hz) into the Sidetone field, which
    // recomputes the dial readings from the actual frequency.
    void SetSideToneText(float hertz);
    // Puts a dial reading (kHz) into the LSB or USB field, which computes
    // the other two.
    void SetDialKilohertz(double kilohertz, bool lowerSideband);
    const LsbUsbConverter& Values() const { return converter; }

private:
    QLineEdit* AddField(const char* objectName, const char* label, int row);
    void EditLsbChange();
    void EditUsbChange();
    void EditActualChange();
    void EditSideToneChange();
    void ReadSideTone();
    void Write(QLineEdit* first, double firstValue, QLineEdit* second, double secondValue);

    LsbUsbConverter converter;
    QLineEdit* editLsb;
    QLineEdit* editUsb;
    QLineEdit* editActual;
    QLineEdit* editSideTone;
};

}  // namespace vestra
