/*
 * Builds the bottom strip's CQ button and twelve macro buttons with their labels, and turns the
 * buttons' clicks into 1-based Send and Define signals. Positions come from PlaceMacroButtons when
 * Layout is called. The panel only emits Resized on a size change, so the owner must call Layout
 * again with the captions.
 */
#include "ui/controls/MacroButtonPanel.h"

#include "ui/controls/MacroButtonLayout.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace vestra {

namespace {

constexpr int LabelHeight = 13;
constexpr int ButtonHeight = 20;
// Labels are placed LabelHeight + 1 above their button, at y 1 and 35.
constexpr std::array<int, 2> RowTops = {15, 49};  // buttons; each label sits above its button

}  // namespace

void MacroButton::mousePressEvent(QMouseEvent* event)
{
    // A right press is consumed here, so the button neither shows pressed nor emits clicked; other
    // buttons keep QPushButton's handling.
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit RightPressed();
        return;
    }
    QPushButton::mousePressEvent(event);
}

MacroButtonPanel::MacroButtonPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelButtons"));
    buttonCq = new QPushButton(QStringLiteral("CQ"), this);
    buttonCq->setObjectName(QStringLiteral("ButtonCQ"));
    buttonCq->setToolTip(QStringLiteral("Send CQ call (F9)"));
    buttonCq->setFocusPolicy(Qt::NoFocus);
    // The CQ button spans both rows: from y 15 down to the bottom of the second row, 49 + 20 - 15
    // = 54 high, and 40 wide at x 4.
    buttonCq->setGeometry(4, RowTops[0], FirstLeft - 8, RowTops[1] + ButtonHeight - RowTops[0]);
    for (int i = 0; i < 12; ++i) {
        buttons[i] = new MacroButton(this);
        buttons[i]->setObjectName(QStringLiteral("ButtonSend%1").arg(i + 1));
        buttons[i]->setToolTip(QStringLiteral("Click right button to personalize"));
        buttons[i]->setFocusPolicy(Qt::NoFocus);
        labels[i] = new QLabel(QStringLiteral("^F%1").arg(i + 1), this);
        labels[i]->setObjectName(QStringLiteral("LabelSend%1").arg(i + 1));
        // Captured by value so that each lambda reports its own 1-based number.
        const int number = i + 1;
        connect(buttons[i], &QPushButton::clicked, this, [this, number] { emit Send(number); });
        connect(buttons[i], &MacroButton::RightPressed, this, [this, number] { emit Define(number); });
    }
}

void MacroButtonPanel::Layout(const std::array<QString, 12>& captions)
{
    const std::array<MacroButtonPlace, 12> places = PlaceMacroButtons(width(), FirstLeft);
    for (int i = 0; i < 12; ++i) {
        const MacroButtonPlace& place = places[i];
        const int top = RowTops[i / 6];
        // A hidden button may have a negative width, which setGeometry does not take, so it is
        // sized 0 instead.
        const int shownWidth = std::max(place.width, 0);
        buttons[i]->setText(captions[i]);
        buttons[i]->setGeometry(place.left, top, shownWidth, ButtonHeight);
        labels[i]->setGeometry(place.left, top - LabelHeight - 1, shownWidth, LabelHeight);
        buttons[i]->setVisible(place.visible);
        labels[i]->setVisible(place.visible);
    }
}

void MacroButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layout is not called here, because the captions are held elsewhere.
    emit Resized();
}

}  // namespace vestra
