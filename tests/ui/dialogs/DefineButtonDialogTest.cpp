/*
 * Tests the modal dialog that edits one macro button's text and label, and ApplyButtonDefinition,
 * which stores a definition. Button numbers are 1-based in the calls and 0-based in the settings
 * arrays, so button 3 is at index 2. The fixture's view counts LayoutMacroButtons calls, which the
 * tests use as the sign that a definition was stored. WhenModalShown runs its lambda once the
 * dialog is shown; the lambda inspects the dialog and must close it so RunDefineButtonDialog can
 * return.
 */
#include "core/terminal/Terminal.h"
#include "support/Fakes.h"
#include "support/ModalDialog.h"
#include "support/QApplicationEnvironment.h"
#include "core/tx/ButtonDefinition.h"
#include "ui/dialogs/DefineButtonDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vestra {
namespace {

using test::WhenModalShown;

class LayoutCountingView : public test::FakeView {
public:
    void LayoutMacroButtons() override { ++layouts; }
    int layouts = 0;
};

struct DefineButtonFixture : ::testing::Test {
    LayoutCountingView view;
    // Only the view is given; the other ports shown are null.
    Terminal t{TerminalPorts{nullptr, nullptr, &view}};
    DefineButtonFixture()
    {
        // Presets button 3 so the dialog has existing text and label to show.
        t.settings.ButtonText[2] = QStringLiteral("$PSK105 TEST");
        t.settings.ButtonLabel[2] = QStringLiteral("Test");
    }
};

// Finds a push button by its visible caption; returns null when none matches.
QPushButton* ButtonCaptioned(QWidget* dialog, const QString& caption)
{
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

QLineEdit* Field(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

void PressEnter(QWidget* widget)
{
    // Only a key press is sent, with no release event.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST_F(DefineButtonFixture, ClosingStoresOrKeepsTheDefinition)
{
    const struct {
        const char* action;
        const char* text;
        const char* label;
        int layouts;
    } cases[] = {
        {"OK", "CQ DE $QRZ", "My CQ", 1},
        {"Clear button", "", "", 1},
        {"Cancel", "$PSK105 TEST", "Test", 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the same preset and a zero count, since the case before may have
        // changed them.
        t.settings.ButtonText[2] = QStringLiteral("$PSK105 TEST");
        t.settings.ButtonLabel[2] = QStringLiteral("Test");
        view.layouts = 0;
        QString caption, presetText, presetLabel;
        WhenModalShown<TFormDefineButton>([&](TFormDefineButton* d) {
            caption = d->windowTitle();
            presetText = Field(d, "EditButtonText")->text();
            presetLabel = Field(d, "EditButtonLabel")->text();
            // The same new values are typed in every case; the closing button decides the result:
            // "OK" stores them, "Clear button" stores empty strings, "Cancel" keeps the preset,
            // and only the first two lay out the buttons again.
            Field(d, "EditButtonText")->setText(QStringLiteral("CQ DE $QRZ"));
            Field(d, "EditButtonLabel")->setText(QStringLiteral("My CQ"));
            ButtonCaptioned(d, QString::fromLatin1(c.action))->click();
        });
        RunDefineButtonDialog(t, 3, nullptr);
        EXPECT_EQ(caption, QStringLiteral("Define button n.3"));
        EXPECT_EQ(presetText, QStringLiteral("$PSK105 TEST"));
        EXPECT_EQ(presetLabel, QStringLiteral("Test"));
        EXPECT_EQ(t.settings.ButtonText[2], QString::fromLatin1(c.text)) << c.action;
        EXPECT_EQ(t.settings.ButtonLabel[2], QString::fromLatin1(c.label)) << c.action;
        EXPECT_EQ(view.layouts, c.layouts) << c.action;
        // Slots 1 and 3 stay empty, so only slot 2, button 3, is written.
        EXPECT_TRUE(t.settings.ButtonText[1].isEmpty());
        EXPECT_TRUE(t.settings.ButtonText[3].isEmpty());
    }
}

TEST_F(DefineButtonFixture, EnterMovesFromTextToLabelToOk)
{
    QStringList focus;
    bool stillOpen = false;
    WhenModalShown<TFormDefineButton>([&](TFormDefineButton* d) {
        focus << d->focusWidget()->objectName();
        // Enter in the text field moves focus to the label field rather than closing the dialog.
        PressEnter(Field(d, "EditButtonText"));
        focus << d->focusWidget()->objectName();
        PressEnter(Field(d, "EditButtonLabel"));
        // Enter in the label field must not close the dialog either; it only moves focus on.
        stillOpen = d->isVisible();
        auto* ok = qobject_cast<QPushButton*>(d->focusWidget());
        if (!ok) {
            ADD_FAILURE() << "Enter in the label field did not reach a button";
            // Rejecting ends the modal loop so RunDefineButtonDialog returns and the test goes on
            // to its checks.
            d->reject();
            return;
        }
        focus << ok->text();
        PressEnter(ok);
    });
    RunDefineButtonDialog(t, 3, nullptr);
    EXPECT_EQ(focus,
              QStringList({QStringLiteral("EditButtonText"), QStringLiteral("EditButtonLabel"), QStringLiteral("OK")}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(view.layouts, 1);  // Enter on "OK" closed as "OK"
}

TEST_F(DefineButtonFixture, OnlyButtonsOneToTwelveAreDefined)
{
    // Button 12 is stored at index 11.
    ApplyButtonDefinition(t, 12, QStringLiteral("73"), QStringLiteral("Bye"));
    EXPECT_EQ(t.settings.ButtonText[11], QStringLiteral("73"));
    EXPECT_EQ(t.settings.ButtonLabel[11], QStringLiteral("Bye"));
    // 0 and 13 lie outside 1 to 12 and lay nothing out, so the count stays at 1 from button 12.
    for (int n : {0, 13}) ApplyButtonDefinition(t, n, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(view.layouts, 1);
}

}  // namespace
}  // namespace vestra
