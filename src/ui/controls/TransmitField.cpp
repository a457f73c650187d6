/*
 * Mirrors the transmitter's buffer and caret in a line edit. Typed keys go to TypeTransmitKey, and
 * other user edits arrive through textEdited and StoreEdit; either way ShowBuffer then shows the
 * core's result. For a built-in face, painting, hit testing and selection use the glyph advances
 * from CaretPlaces instead of the widget font.
 */
#include "ui/controls/TransmitField.h"

#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"

#include "ui/controls/SentTextImage.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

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
    // textEdited fires only for user edits, not for setText, so ShowBuffer does not write back
    // into the buffer.
    connect(this, &QLineEdit::textEdited, this, [this] { StoreEdit(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        // While ShowBuffer runs, the caret moves caused by setText are not copied to the core.
        if (!showing) this->terminal.transmitter.TransmitCaret = position;
    });
}

void TransmitField::ShowBuffer()
{
    showing = true;
    const QString text = FromCp1252(terminal.transmitter.TransmitBuffer);
    // setText is skipped when nothing changed, since it would move the cursor and clear the edit
    // history.
    if (this->text() != text) setText(text);
    setCursorPosition(std::clamp(terminal.transmitter.TransmitCaret, 0, static_cast<int>(text.size())));
    showing = false;
}

bool TransmitField::event(QEvent* event)
{
    // Ctrl keys are the menus' first: Ctrl+C clears the buffer and Ctrl+X
    // stops the transmitter instead of copying and cutting. Ctrl keys
    // without a menu item still reach the field.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        // Returning true without the base call keeps QLineEdit from claiming the key, so the
        // shortcut system gets it.
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TransmitField::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    // Only a single printable character or CR without Ctrl or Alt counts as typed. DEL, arrows,
    // Backspace and the like go to QLineEdit, and its edits return through textEdited.
    const bool typed = text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       (text[0] == u'\r' || (text[0] >= u' ' && text[0] != QChar(0x7F)));
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (hasSelectedText()) {
        del();  // typing over a selection replaces it
        // The buffer must lose the selected text before the key goes in at the caret.
        StoreEdit();
    }
    if (upperCase) text = QString(text[0].toUpper());  // one character stays one ("ß" has no capital)
    const QByteArray key = ToCp1252(text);
    terminal.transmitter.TransmitCaret = cursorPosition();
    // Only the first Windows-1252 byte is used; a character with no byte is sent as "?".
    terminal.transmitter.TypeTransmitKey(key.isEmpty() ? '?' : key.front());
    // The key handling may have upper-cased the buffer or swallowed the key, so the field shows
    // the core's buffer, not its own text.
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
        QAction* item = menu.addAction(QString::fromLatin1(special.caption), this, [this, code] {
            // Code 9 queues "$C9" at the end of the buffer; the macro is expanded when it is sent.
            terminal.transmitter.SendString(QByteArrayLiteral("$C") + QByteArray::number(code), true);
        });
        const QImage glyph = SentTextImage(QByteArray(1, static_cast<char>(code)), transmitFont, 1);
        item->setIcon(QIcon(QPixmap::fromImage(glyph.scaled(glyph.width() * 2, glyph.height() * 2))));
    }
}

void TransmitField::SetTransmitFont(const TransmitFont& font)
{
    transmitFont = font;
    builtinFace = BuiltinFont(font.name) != nullptr;
    // Room for the enlarged glyphs and the frame.
    setMinimumHeight(builtinFace ? SentTextRows * PixelScale() + 8 : 0);
    update();
}

int TransmitField::PixelScale() const
{
    return BuiltinPixelScale(transmitFont.pointSize);
}

std::vector<int> TransmitField::CaretPlaces() const
{
    GlyphRenderer renderer;
    std::vector<int> places{0};
    // places[i] is the x before character i, so there is one more place than characters. Advances
    // 5 and 7 at scale 2 give {0, 10, 24}.
    for (const char byte : ToCp1252(text()))
        places.push_back(places.back() +
                         std::clamp(renderer.Draw(static_cast<unsigned char>(byte), transmitFont), 0, GlyphCanvasSize) *
                             PixelScale());
    return places;
}

QRect TransmitField::TextArea() const
{
    return contentsRect().adjusted(4, 2, -4, -2);
}

int TransmitField::CaretIndexAt(int x) const
{
    const std::vector<int> places = CaretPlaces();
    // scrollX turns the widget x into a text x.
    const int textX = x - TextArea().left() + scrollX;
    int best = 0;
    for (int i = 1; i < static_cast<int>(places.size()); ++i)
        if (std::abs(places[static_cast<size_t>(i)] - textX) < std::abs(places[static_cast<size_t>(best)] - textX))
            best = i;
    return best;
}

void TransmitField::paintEvent(QPaintEvent* event)
{
    if (!builtinFace) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // The style draws only the frame; the text is drawn below from the glyph images.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect area = TextArea();
    const std::vector<int> places = CaretPlaces();
    const int caret = places[static_cast<size_t>(std::clamp(cursorPosition(), 0, static_cast<int>(places.size()) - 1))];
    // Scroll only as far as keeps the caret in view.
    if (caret - scrollX > area.width() - 2) scrollX = caret - area.width() + 2;
    if (caret < scrollX) scrollX = caret;
    scrollX = std::max(0, scrollX);

    const QImage line = SentTextImage(ToCp1252(text()), transmitFont, PixelScale());
    // The line is centred vertically in the text area.
    const int top = area.top() + (area.height() - line.height()) / 2;
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    if (!text().isEmpty()) painter.drawImage(area.left() - scrollX, top, line);
    if (hasSelectedText()) {
        const int first = selectionStart();
        const int last = first + static_cast<int>(selectedText().size());
        QColor highlight = palette().color(QPalette::Highlight);
        // The highlight is translucent, so the glyphs stay readable under it.
        highlight.setAlpha(110);
        painter.fillRect(QRect(area.left() - scrollX + places[static_cast<size_t>(first)], top,
                               places[static_cast<size_t>(last)] - places[static_cast<size_t>(first)], line.height()),
                         highlight);
    }
    if (hasFocus())
        painter.fillRect(area.left() - scrollX + caret, top, 2, line.height(), palette().color(QPalette::Text));
}

void TransmitField::mousePressEvent(QMouseEvent* event)
{
    if (!builtinFace || event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // QLineEdit's own hit test would use the widget font, not the enlarged glyphs.
    setCursorPosition(CaretIndexAt(event->position().toPoint().x()));
    event->accept();
}

void TransmitField::mouseMoveEvent(QMouseEvent* event)
{
    if (!builtinFace || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    // With mark set, this extends the selection from the anchor by the signed number of places, so
    // the selection can also grow backward.
    cursorForward(true, CaretIndexAt(event->position().toPoint().x()) - cursorPosition());
    event->accept();
}

void TransmitField::StoreEdit()
{
    // The cursor is read first because SetTransmitBuffer puts the core's caret at the end. It is
    // then put back, clamped to the new buffer length.
    const int caret = cursorPosition();
    terminal.transmitter.SetTransmitBuffer(ToCp1252(text()));
    terminal.transmitter.TransmitCaret = std::min(caret, static_cast<int>(terminal.transmitter.TransmitBuffer.size()));
    ShowBuffer();
}

}  // namespace vestra
