#pragma once

#include <QWidget>

class QLineEdit;

namespace vestra {

// Up and down arrows beside an entry field: each step reads the field's
// leading integer, adds or subtracts the step, keeps the result within the
// range and writes it back as text. The Up and Down keys in the field do
// the same.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent = nullptr);

    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int direction);
    QLineEdit* buddy;
    int minimum;
    int maximum;
    int step;
};

}  // namespace vestra
