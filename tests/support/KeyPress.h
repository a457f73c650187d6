#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vestra::test {

// One key pressed and released on a widget, as the keyboard would deliver it.
inline void PressKey(QWidget* widget, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Typed text, one character at a time.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        const int key = ch == u' ' ? static_cast<int>(Qt::Key_Space) : static_cast<int>(ch.toUpper().unicode());
        PressKey(widget, key, QString(ch));
    }
}

}  // namespace vestra::test
