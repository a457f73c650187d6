#pragma once

#include <QLineEdit>

class QMenu;

namespace vestra {

class Terminal;

// The entry line: shows the core's transmit buffer and caret. Typed
// characters go through the core's key handling (which starts a
// transmission at the first complete word); other edits (deleting,
// pasting) are written back to the buffer. The right button offers the
// special characters of the transmit font.
class TransmitField : public QLineEdit {
    Q_OBJECT
public:
    TransmitField(Terminal& terminal, QWidget* parent = nullptr);

    // The core's buffer or caret changed.
    void ShowBuffer();
    void SetUpperCase(bool on) { upperCase = on; }
    // The pop-up menu's items: each sends "$C" and its character code.
    void FillSpecialCharacterMenu(QMenu& menu);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void StoreEdit();
    Terminal& terminal;
    bool upperCase = true;
    bool showing = false;
};

// The special-character items of the entry line's pop-up menu: caption and
// the character code sent as "$C" + code.
struct SpecialCharacter {
    const char* caption;
    int code;
};
extern const SpecialCharacter SpecialCharacters[18];

}  // namespace vestra
