#pragma once

#include "core/tx/GlyphRenderer.h"

#include <QLineEdit>

#include <vector>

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
    // The pop-up menu's items: each sends "$C" and its character code, and
    // shows that character as the transmit font sends it.
    void FillSpecialCharacterMenu(QMenu& menu);
    // The transmit font. A built-in face is drawn from its own glyphs,
    // whole pixels enlarged; any other face is the line's own font.
    void SetTransmitFont(const TransmitFont& font);
    bool DrawsBuiltinFace() const { return builtinFace; }
    int PixelScale() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void StoreEdit();
    // Screen x of each caret place (0..length) in built-in glyphs, from the
    // start of the text.
    std::vector<int> CaretPlaces() const;
    QRect TextArea() const;
    int CaretIndexAt(int x) const;
    TransmitFont transmitFont;
    bool builtinFace = false;
    int scrollX = 0;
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
