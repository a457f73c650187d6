#pragma once

#include "core/tx/GlyphRenderer.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vestra {

struct FontChoice {
    QString name;
    int size = 11;
    bool bold = false;
    QColor colour = Qt::black;
};

// Choice of the transmit font: the built-in faces first, then the system's
// fonts for Latin text; sizes 0 to 32 points (0: a built-in face's own
// size), bold, and the ink colour. A sample text shows, as the choice
// changes, exactly what the font will send.
class LoadFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoadFontDialog(const FontChoice& current, QWidget* parent = nullptr);
    FontChoice Choice() const;
    QLabel* Preview() const { return preview; }
    static const QByteArray SampleText;

private:
    void ShowColour();
    void UpdatePreview();

    QComboBox* face;
    QSpinBox* size;
    QCheckBox* bold;
    QPushButton* colourButton;
    QLabel* preview;
    QColor colour;
};

}  // namespace vestra
