/*
 * Pairs a line edit with up and down arrow buttons that step its whole number within [minimum,
 * maximum]. The Up and Down keys in the field do the same through an event filter.
 */
#include "ui/controls/UpDown.h"

#include "core/text/TextReading.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vestra {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), buddy(buddy), minimum(minimum), maximum(maximum), step(step)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {+1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        // The arrows repeat while held and take no focus, so the field keeps the keyboard.
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
        connect(arrow, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        layout->addWidget(arrow);
    }
    buddy->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys in the field step as the arrows do.
    if (watched == buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // The key is consumed so that QLineEdit does not also move its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::Step(int direction)
{
    // Computed in long long so that a large step cannot overflow. With text "7", a step of 5 and a
    // maximum of 10, 12 is clamped to 10.
    const long long value = static_cast<long long>(LeadingInteger(buddy->text())) + direction * step;
    const int next = static_cast<int>(std::clamp<long long>(value, minimum, maximum));
    buddy->setText(QString::number(next));
    // Emitting textEdited makes listeners that follow user edits react as if the number had been
    // typed.
    emit buddy->textEdited(buddy->text());
}

}  // namespace vestra
