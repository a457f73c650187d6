#pragma once

#include <QDialog>

namespace vestra {

// "About VESTRA Feld Hell": a fixed-size box centred on the desktop.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace vestra
