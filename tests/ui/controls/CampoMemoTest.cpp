/*
 * Tests TCampoMemo fields inside a shown, active window: capitals on input, the yellow focus
 * colour and caret placement, key navigation between fields, and Escape closing the top-level
 * window. The fixture creates three fields and a button as members, so their creation order sets
 * the default tab chain that the navigation cases expect. Every focus change goes through Focus,
 * which pumps the event loop so focus-in and focus-out handling has run before any check.
 */
#include "ui/controls/CampoMemo.h"
#include "support/KeyPress.h"
#include "support/QApplicationEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vestra {
namespace {

// A log-like form: three fields and a button, in tab order.
struct FormFixture : testing::Test {
    QWidget window;
    // Member initialisers run in declaration order, so the default tab chain is call, name, qth,
    // newEntry; the expected focus targets in the navigation test follow this chain.
    TCampoMemo* call = new TCampoMemo(&window);
    TCampoMemo* name = new TCampoMemo(&window);
    TCampoMemo* qth = new TCampoMemo(&window);
    QPushButton* newEntry = new QPushButton(QStringLiteral("New entry"), &window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(call), static_cast<QWidget*>(name), static_cast<QWidget*>(qth),
                           static_cast<QWidget*>(newEntry)})
            layout->addWidget(w);
        // Lets the button take focus, so it can be a focus target in the navigation cases.
        newEntry->setFocusPolicy(Qt::StrongFocus);
        window.show();
        // Focus events only reach widgets of the active window, so the window is activated and its
        // events handled before any test sets focus.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    void Focus(QWidget* w)
    {
        // MouseFocusReason makes the focus change look like one caused by a click.
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(FormFixture, HoldsCapitalsHoweverTheTextArrives)
{
    Focus(call);
    test::TypeText(call, QStringLiteral("iz8 àb"));
    EXPECT_EQ(call->text(), QStringLiteral("IZ8 ÀB"));
    // setText sends no key events, so this checks that assigned text is upper-cased as well as
    // typed text.
    name->setText(QStringLiteral("mario"));
    EXPECT_EQ(name->text(), QStringLiteral("MARIO"));
}

TEST_F(FormFixture, FocusTurnsYellowWithTheCaretAfterTheText)
{
    call->setText(QStringLiteral("IK0ABC"));
    Focus(newEntry);
    // Read while another widget has focus, so it is the colour of an unfocused field and can be
    // compared after focus leaves again.
    const QColor normal = call->palette().color(QPalette::Base);
    Focus(call);
    EXPECT_EQ(call->palette().color(QPalette::Base), QColor(Qt::yellow));
    // 6 is the length of "IK0ABC": the caret goes after the text with nothing selected, although
    // focus came with a mouse reason.
    EXPECT_EQ(call->cursorPosition(), 6);
    EXPECT_FALSE(call->hasSelectedText());
    Focus(name);
    EXPECT_EQ(call->palette().color(QPalette::Base), normal);
    // A click at the start of the text gives the focus (first the focus,
    // then the click's own handling); the caret still ends after the text.
    name->setText(QStringLiteral("MARIO"));
    Focus(call);
    // Focus is given before the press is delivered, so the field's focus handling runs first and
    // the click's own caret placement near the start comes after it; the caret must still end at
    // 5, the length of "MARIO".
    name->setFocus(Qt::MouseFocusReason);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(3, 3), name->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &click);
    QApplication::processEvents();
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 5);
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::yellow));
}

TEST_F(FormFixture, EnterDownAndUpMoveLikeOnAPaperForm)
{
    // Each case names the field with focus, the key pressed and the widget that must have focus
    // afterwards; Up from the first field lands on newEntry, the last widget in the chain.
    const struct {
        TCampoMemo* from;
        int key;
        QWidget* to;
    } cases[] = {
        {call, Qt::Key_Return, name}, {call, Qt::Key_Enter, name}, {call, Qt::Key_Down, name},
        {qth, Qt::Key_Up, name},      {name, Qt::Key_Up, call},    {call, Qt::Key_Up, newEntry},
    };
    for (const auto& c : cases) {
        c.from->setText(QStringLiteral("AB"));
        Focus(c.from);
        // Return and Enter carry "\r" as their text, as a keyboard sends them; the arrow keys
        // carry no text.
        test::PressKey(c.from, c.key,
                       c.key == Qt::Key_Return || c.key == Qt::Key_Enter ? QStringLiteral("\r") : QString());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.to) << c.key;
        // The text stays "AB", so the key moved the focus and was not inserted or handled as an
        // edit.
        EXPECT_EQ(c.from->text(), QStringLiteral("AB")) << "Enter never reaches the text";
    }
}

TEST_F(FormFixture, EscapeClosesTheOutermostWindow)
{
    // The field sits in a panel inside the window, as a docked log does.
    auto* panel = new QWidget(&window);
    // Adding the panel to the window's layout makes the inner field a grandchild of the window,
    // not a direct child.
    window.layout()->addWidget(panel);
    auto* inner = new TCampoMemo(panel);
    panel->show();
    Focus(inner);
    test::PressKey(inner, Qt::Key_Escape);
    // The outer window must be hidden, not only the panel that holds the field.
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace vestra
