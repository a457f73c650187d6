#pragma once

#include <QPushButton>
#include <QWidget>

#include <array>

class QLabel;

namespace vestra {

// A macro button: a left click sends, a right press asks to define it.
class MacroButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void RightPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The bottom strip's button panel: "CQ" and the twelve macro buttons, each
// with its shortcut label ("^F1" ...) above it.
class MacroButtonPanel : public QWidget {
    Q_OBJECT
public:
    explicit MacroButtonPanel(QWidget* parent = nullptr);

    // Captions from the labels, then the places for the current width.
    void Layout(const std::array<QString, 12>& labels);
    QPushButton* CqButton() const { return buttonCq; }
    MacroButton* Button(int index) const { return buttons[index]; }
    QLabel* Label(int index) const { return labels[index]; }

    static constexpr int FirstLeft = 48;

signals:
    void Send(int button);    // 1..12
    void Define(int button);  // 1..12
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* buttonCq;
    std::array<MacroButton*, 12> buttons{};
    std::array<QLabel*, 12> labels{};
};

}  // namespace vestra
