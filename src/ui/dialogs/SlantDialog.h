#pragma once

#include <QDialog>

class QLineEdit;

namespace vestra {

class UpDown;

// "Slant correction": the factor that corrects a receive picture leaning
// because the sound card's clock is off. Stays on top while the operator
// watches the one-second columns; every change of the text is reported at
// once.
class SlantDialog : public QDialog {
    Q_OBJECT
public:
    explicit SlantDialog(QWidget* parent = nullptr);

    void SetFactor(int factor);
    int Factor() const;
    QLineEdit* FactorEdit() const { return editSlantFactor; }
    UpDown* FactorUpDown() const { return upDown; }

signals:
    void FactorChanged(int factor);
    void Closed();
    // "Measure": the window measures the slant of the text received lately.
    void MeasureRequested();

private:
    QLineEdit* editSlantFactor;
    UpDown* upDown;
};

}  // namespace vestra
