#include "ui/controls/CampoMemo.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <QList>

namespace vestra {

TCampoMemo::TCampoMemo(QWidget* parent) : QLineEdit(parent), normalPalette(palette())
{
    // Held in capitals however the text arrives: typed, pasted or set.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int caret = cursorPosition();
        setText(upper);
        setCursorPosition(caret);
    });
}

void TCampoMemo::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    QPalette yellow = normalPalette;
    yellow.setColor(QPalette::Base, Qt::yellow);
    setPalette(yellow);
    // The caret after the last character, nothing selected, however the
    // focus came (mouse, Tab or Enter from the field before); queued once
    // more so that it also holds after the click that gave the focus.
    deselect();
    end(false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus()) return;
            deselect();
            end(false);
        },
        Qt::QueuedConnection);
}

void TCampoMemo::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setPalette(normalPalette);
}

void TCampoMemo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Escape: {
            QWidget* outermost = this;
            while (outermost->parentWidget()) outermost = outermost->parentWidget();
            outermost->close();
            QLineEdit::keyPressEvent(event);
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            // Enter never reaches the text nor a dialog's default button; it
            // moves on like Tab.
            QLineEdit::keyPressEvent(event);
            event->accept();
            focusNextChild();
            return;
        case Qt::Key_Up:
            event->accept();
            FocusPreviousInParent();
            return;
        default:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

// The control before this one in its parent's tab order; from the first
// one, the last.
void TCampoMemo::FocusPreviousInParent()
{
    QWidget* parent = parentWidget();
    if (!parent) return;
    QList<QWidget*> order;
    for (QWidget* w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
        if (parent->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(parent) &&
            !order.contains(w))
            order.append(w);
    }
    const qsizetype index = order.indexOf(this);
    if (index < 0 || order.size() < 2) return;
    order[index == 0 ? order.size() - 1 : index - 1]->setFocus(Qt::BacktabFocusReason);
}

}  // namespace vestra
