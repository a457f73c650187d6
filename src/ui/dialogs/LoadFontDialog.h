#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace vestra {

struct FontChoice {
    QString name;
    int size = 11;
    bool bold = false;
};

// Choice of the transmit font: the built-in faces first, then the system's
// fonts for Latin text; sizes up to 32 points.
class LoadFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoadFontDialog(const FontChoice& current, QWidget* parent = nullptr);
    FontChoice Choice() const;

private:
    QComboBox* face;
    QSpinBox* size;
    QCheckBox* bold;
};

}  // namespace vestra
