#include "ui/controls/TransmitField.h"

#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace vestra {

const SpecialCharacter SpecialCharacters[18] = {
    {"Cup of coffee", 9},  {"Telephone", 11},      {"Idle point", 12}, {"Formula 1 car", 14}, {"House", 15},
    {"Dog", 16},           {"Bottle of wine", 17}, {"Bed", 18},        {"Dinner", 19},        {"Wall", 20},
    {"Fish skeleton", 21}, {"Ornament 1", 22},     {"Ornament 2", 23}, {"Ornament 3", 23},    {"Checkers", 24},
    {"Hourglass", 25},     {"Ornamental 4", 26},   {"Flowers", 27},
};

TransmitField::TransmitField(Terminal& terminal, QWidget* parent) : QLineEdit(parent), terminal(terminal)
{
    setObjectName(QStringLiteral("EditHell"));
    connect(this, &QLineEdit::textEdited, this, [this] { StoreEdit(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (!showing) this->terminal.TransmitCaret = position;
    });
}

void TransmitField::ShowBuffer()
{
    showing = true;
    const QString text = FromCp1252(terminal.TransmitBuffer);
    if (this->text() != text) setText(text);
    setCursorPosition(std::clamp(terminal.TransmitCaret, 0, static_cast<int>(text.size())));
    showing = false;
}

bool TransmitField::event(QEvent* event)
{
    // Ctrl keys are the menus' first: Ctrl+C clears the buffer and Ctrl+X
    // stops the transmitter instead of copying and cutting. Ctrl keys
    // without a menu item still reach the field.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TransmitField::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    const bool typed = text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       (text[0] == u'\r' || (text[0] >= u' ' && text[0] != QChar(0x7F)));
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (hasSelectedText()) {
        del();  // typing over a selection replaces it
        StoreEdit();
    }
    if (upperCase) text = QString(text[0].toUpper());  // one character stays one ("ß" has no capital)
    const QByteArray key = ToCp1252(text);
    terminal.TransmitCaret = cursorPosition();
    terminal.TypeTransmitKey(key.isEmpty() ? '?' : key.front());
    ShowBuffer();
    event->accept();
}

void TransmitField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    FillSpecialCharacterMenu(menu);
    menu.exec(event->globalPos());
}

void TransmitField::FillSpecialCharacterMenu(QMenu& menu)
{
    for (const SpecialCharacter& special : SpecialCharacters) {
        const int code = special.code;
        menu.addAction(QString::fromLatin1(special.caption), this,
                       [this, code] { terminal.SendString(QByteArrayLiteral("$C") + QByteArray::number(code), true); });
    }
}

void TransmitField::StoreEdit()
{
    const int caret = cursorPosition();
    terminal.SetTransmitBuffer(ToCp1252(text()));
    terminal.TransmitCaret = std::min(caret, static_cast<int>(terminal.TransmitBuffer.size()));
    ShowBuffer();
}

}  // namespace vestra
