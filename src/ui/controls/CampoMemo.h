#pragma once

#include <QLineEdit>

namespace vestra {

// A single-line entry field for form-like input: letters become capitals,
// the field turns yellow while it has the focus with the caret after the
// text, Enter and Down move to the next field, Up to the previous one
// (wrapping), and Escape closes the outermost window.
class TCampoMemo : public QLineEdit {
    Q_OBJECT
public:
    explicit TCampoMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FocusPreviousInParent();
    QPalette normalPalette;
};

}  // namespace vestra
