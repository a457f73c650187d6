/*
 * Drives the main window over fake sound cards and checks both directions of its link to the
 * Terminal core: controls change the core, and core changes show up in the controls. Most tests
 * use WindowFixture, which opens a fresh window per test and reaches the core through Core(). A
 * few tests build a window, a dialog or the button layout on their own. The helpers find widgets
 * by caption or tooltip, the way a user would. Modal dialogs are answered through WhenModalShown,
 * which is armed before the action that opens them, since a modal dialog blocks until it is
 * answered.
 */
#include "support/AudioFakes.h"
#include "support/Fakes.h"
#include "support/KeyPress.h"
#include "support/ModalDialog.h"
#include "support/QApplicationEnvironment.h"
#include "support/WindowPorts.h"
#include "ui/controls/MacroButtonLayout.h"
#include "ui/controls/MacroButtonPanel.h"
#include "ui/controls/SentTextImage.h"
#include "ui/controls/Slider.h"
#include "ui/controls/TransmitField.h"
#include "ui/controls/UpDown.h"
#include "ui/dialogs/DefineButtonDialog.h"
#include "ui/dialogs/LoadFontDialog.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/dialogs/SlantDialog.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace vestra {
namespace {

// The window over fake sound cards in an empty program folder: a first
// start, with the receiver opened.
struct WindowFixture : testing::Test, test::WindowPorts {
    // Owned by the fixture and destroyed with it, so each test starts from its own window,
    // settings and transmit buffer.
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        // The window comes from the port fakes, so sound and operator output go to those fakes
        // rather than to real devices.
        window = OpenWindow();
        // As the receiver test shows, a start or stop of the receiver completes only when the fake
        // capture delivers. Calling it here means every test begins with the receiver's opening
        // already done.
        capture.Deliver();
    }
    Terminal& Core() { return window->Core(); }
    // The first-start test reads panel 0 as the receiver state, 1 as the mode, 2 as the font, 3 as
    // the clock and 4 as the QSO.
    QString Panel(int i) { return window->StatusPanels()[i]->text(); }
};

// Matches the whole tooltip exactly. Returns nullptr without failing, so each caller asserts or
// dereferences as it chooses.
QToolButton* ToolButton(MainWindow& window, const char* hint)
{
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->toolTip() == QString::fromLatin1(hint)) return b;
    return nullptr;
}

// The first menu item of that caption anywhere in the window.
QAction* Item(MainWindow& window, const char* caption)
{
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QString::fromLatin1(caption)) return a;
    // Records the failure but still returns a static, unconnected action. A chained trigger() or
    // shortcut() call then has a valid object to act on, and the test carries on to report other
    // checks.
    ADD_FAILURE() << "no item " << caption;
    static QAction none;
    return &none;
}

// Unlike Item, a missing caption yields nullptr after the failure is recorded.
QPushButton* Button(MainWindow& window, const char* caption)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QString::fromLatin1(caption)) return b;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

TEST_F(WindowFixture, FirstStartShowsFeldHellReceivingWithoutMacros)
{
    // A first start opens the receiver without being asked.
    EXPECT_TRUE(Core().sound.ReceiveRunning);
    EXPECT_EQ(Panel(0), QStringLiteral("RX"));
    EXPECT_EQ(Panel(1), QStringLiteral("Mode: Feld Hell"));
    EXPECT_EQ(Panel(2), QStringLiteral("Font: FELDNARR"));
    // The clock panel shows the fakes' fixed time as day, date and UTC time.
    EXPECT_EQ(Panel(3), QStringLiteral("Sat 12 Dec - 17:30:05 UTC"));
    EXPECT_EQ(Panel(4), QStringLiteral("Not in QSO"));
    // On a first start all twelve macro buttons are blank and their labels show the Ctrl+F key
    // numbered from 1. Their menu items stay hidden because no button has a label yet.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(window->PanelButtons()->Button(i)->text().isEmpty());
        EXPECT_EQ(window->PanelButtons()->Label(i)->text(), QStringLiteral("^F%1").arg(i + 1));
        EXPECT_FALSE(window->MacroActions()[i]->isVisible());
    }
    EXPECT_TRUE(window->ModeActions()[ModeFeld]->isChecked());
    EXPECT_EQ(window->EditFreq()->text(), QStringLiteral("1300"));
    // The stored release 28 lies beyond the slider's 25.
    EXPECT_EQ(window->SliderAgcRelease()->value(), 25);
    // The clamped value is written back to the settings and to the single-tone AGC, not merely
    // shown on the slider.
    EXPECT_EQ(Core().settings.AGCRelease, 25);
    EXPECT_EQ(Core().receiver.chain.AgcSingle.release, 25);
    // The entry line holds the focus at start, so typing goes straight into the transmit buffer.
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(window->EditHell()));
}

TEST_F(WindowFixture, TypedTextReachesTheBufferInTheEntryLinesCase)
{
    // With ForceUppercase on, Latin-1 letters are raised, including the non-ASCII ones, while the
    // 0xDF byte passes unchanged. With it off, the typed text is kept as typed.
    const struct {
        bool upperCase;
        const char* typed;
        const char* held;
    } cases[] = {{true, "cq de", "CQ DE"},
                 {false, "cq de", "cq de"},
                 {true, "\xe9t\xe9", "\xc9T\xc9"},
                 {true,
                  "stra\xdf"
                  "e",
                  "STRA\xdf"
                  "E"}};
    for (const auto& c : cases) {
        // Clearing first lets each case compare the whole buffer rather than text left over from
        // earlier cases.
        Core().transmitter.ClearTxBuffer();
        Core().settings.ForceUppercase = c.upperCase;
        // Lets the window pick up the changed ForceUppercase before the case is typed.
        Core().RefreshStatus();
        test::TypeText(window->EditHell(), QString::fromLatin1(c.typed));
        // The buffer holds bytes, and the line shows the same bytes read back as Latin-1.
        EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray(c.held)) << c.typed;
        EXPECT_EQ(window->EditHell()->text(), QString::fromLatin1(c.held));
        // After plain typing the caret stays at the buffer's end.
        EXPECT_EQ(Core().transmitter.TransmitCaret, Core().transmitter.TransmitBuffer.size());
    }
    // The first complete word turned the receiver round to transmit.
    EXPECT_TRUE(Core().sound.SwitchPending);
}

TEST_F(WindowFixture, EditingInTheEntryLineChangesTheBuffer)
{
    test::TypeText(window->EditHell(), QStringLiteral("hello"));
    window->EditHell()->setCursorPosition(1);
    // Delete at position 1 removes the second letter, and the buffer mirrors the line: HELLO
    // becomes HLLO.
    test::PressKey(window->EditHell(), Qt::Key_Delete);
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("HLLO"));
    // Typing inserts at the caret rather than at the end, giving HALLO with the caret now at 2.
    test::TypeText(window->EditHell(), QStringLiteral("a"));
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("HALLO"));
    EXPECT_EQ(Core().transmitter.TransmitCaret, 2);
    // The core takes a character from the front: the line follows.
    Core().transmitter.SetTransmitBuffer(Core().transmitter.TransmitBuffer.mid(1));
    EXPECT_EQ(window->EditHell()->text(), QStringLiteral("ALLO"));
}

TEST_F(WindowFixture, ModeItemsSwitchModesAndCheckExactlyOne)
{
    // MS-Duplo has no item; F1 to F7 are the first seven Hell modes.
    const auto& items = window->ModeActions();
    // The list is indexed by mode id, with a null slot for the mode that has no item.
    EXPECT_EQ(items[ModeMsDuplo], nullptr);
    for (int id : {ModeFeld, ModePsk105, ModePsk245, ModeFsk105, ModeFsk245, ModeDuplo, ModeCmt, ModeHell80, ModeCw}) {
        QAction* item = items[id];
        ASSERT_NE(item, nullptr) << id;
        // Modes below ModeCw get F1 plus their id as a key; CW and the modes after it get no key.
        EXPECT_EQ(item->shortcut(), id < ModeCw ? QKeySequence(Qt::Key_F1 + id) : QKeySequence()) << id;
        item->trigger();
        EXPECT_EQ(Core().modes.OperatingMode, id);
        // Checking is exclusive across every item that exists; null slots are skipped.
        for (int other = 0; other < ModeCount; ++other) {
            if (items[other]) {
                EXPECT_EQ(items[other]->isChecked(), other == id) << id << " " << other;
            }
        }
    }
    EXPECT_EQ(Panel(1), QStringLiteral("Mode: CW"));
    // CW, the last mode triggered, disables the AGC button.
    EXPECT_FALSE(window->ButtonAgc()->isEnabled());
    items[ModeHell80]->trigger();
    // The caption keeps its mnemonic ampersand, while the status panel shows the plain name.
    EXPECT_EQ(items[ModeHell80]->text(), QStringLiteral("Hell &80"));
    EXPECT_EQ(Panel(1), QStringLiteral("Mode: Hell 80"));
    // Switching the core to the mode that has no item unchecks every item, so the menu never shows
    // a stale mode.
    Core().modes.SwitchMode(ModeMsDuplo);
    for (QAction* item : items) {
        if (item) {
            EXPECT_FALSE(item->isChecked());
        }
    }
}

TEST_F(WindowFixture, MacroButtonsTakeTheirLabelsAndSendTheirTexts)
{
    Core().settings.ButtonLabel[2] = QStringLiteral("Rig");
    Core().settings.ButtonText[2] = QStringLiteral("rig ft817");
    // Changes to the settings reach the buttons and menu items only through LayoutMacroButtons.
    window->LayoutMacroButtons();
    EXPECT_EQ(window->PanelButtons()->Button(2)->text(), QStringLiteral("Rig"));
    EXPECT_TRUE(window->MacroActions()[2]->isVisible());
    EXPECT_EQ(window->MacroActions()[2]->text(), QStringLiteral("Rig"));
    // Index 2 is the third button, so its key is Ctrl+F3.
    EXPECT_EQ(window->MacroActions()[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));

    window->PanelButtons()->Button(2)->click();
    // The text is sent in upper case with a trailing space. A second send through the menu item
    // appends to the buffer rather than replacing it.
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("RIG FT817 "));
    window->MacroActions()[2]->trigger();
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("RIG FT817 RIG FT817 "));
}

// The action that takes a key: a visible menu item or a window-wide one.
// Qt gives a key to exactly one such action; two would make it ambiguous.
QAction* ActionForKey(MainWindow& window, const QKeySequence& key)
{
    QAction* found = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        // Qt lets an action take a key only while it is visible or added to the window itself.
        // Hidden menu items are therefore left out.
        const bool takesKeys = action->isVisible() || window.actions().contains(action);
        if (action->shortcut() != key || !action->isEnabled() || !takesKeys) continue;
        // Keeps scanning after a match, so a second taker of the same key fails the test.
        EXPECT_EQ(found, nullptr) << "two actions take " << key.toString().toStdString();
        found = action;
    }
    return found;
}

TEST_F(WindowFixture, CtrlFKeySendsAButtonWithTextButNoLabel)
{
    const QKeySequence ctrlF5(Qt::CTRL | Qt::Key_F5);
    Core().settings.ButtonText[4] = QStringLiteral("tnx fer call");
    window->LayoutMacroButtons();
    // Without a label the menu item stays hidden, so Ctrl+F5 can only reach the button's text
    // through a window-wide action.
    EXPECT_FALSE(window->MacroActions()[4]->isVisible());
    QAction* key = ActionForKey(*window, ctrlF5);
    ASSERT_NE(key, nullptr);
    key->trigger();
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("TNX FER CALL "));

    // With a label the menu item takes the key back; a button without text
    // has no key at all.
    Core().settings.ButtonLabel[4] = QStringLiteral("Tnx");
    window->LayoutMacroButtons();
    // Once a label exists, the visible menu item is the only taker, so the window-wide action must
    // have given up the key.
    EXPECT_EQ(ActionForKey(*window, ctrlF5), window->MacroActions()[4]);
    // Button 6 has neither text nor label, so nothing answers Ctrl+F6.
    EXPECT_EQ(ActionForKey(*window, QKeySequence(Qt::CTRL | Qt::Key_F6)), nullptr);
}

TEST_F(WindowFixture, ANarrowPanelHidesButtonsWithTheirLabels)
{
    MacroButtonPanel* panel = window->PanelButtons();
    // Shown so that resizing the panel actually relays its buttons.
    window->show();
    // At 40 pixels the computed width is negative, as the layout test's cases show, so every
    // button hides together with its label.
    panel->resize(40, panel->height());
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(panel->Button(i)->isHidden()) << i;
        EXPECT_TRUE(panel->Label(i)->isHidden()) << i;
    }
    // At 456 each button is 66 wide, and its label shares the button's left edge and width.
    panel->resize(456, panel->height());
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(panel->Button(i)->isHidden()) << i;
        EXPECT_EQ(panel->Label(i)->geometry().left(), panel->Button(i)->geometry().left());
        EXPECT_EQ(panel->Label(i)->width(), 66);
    }
}

TEST_F(WindowFixture, RightPressOnAMacroButtonDefinesIt)
{
    // Armed before the press: the handler fills every line edit with QRV and accepts.
    test::WhenModalShown<TFormDefineButton>([](TFormDefineButton* dialog) {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) edit->setText(QStringLiteral("QRV"));
        dialog->accept();
    });
    MacroButton* button = window->PanelButtons()->Button(4);
    // A right press sent straight to the button opens the definition dialog instead of sending the
    // button's text.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(Core().settings.ButtonLabel[4], QStringLiteral("QRV"));
    EXPECT_EQ(button->text(), QStringLiteral("QRV"));
    // Having a label now makes the button's menu item visible.
    EXPECT_TRUE(window->MacroActions()[4]->isVisible());
    EXPECT_TRUE(Core().transmitter.TransmitBuffer.isEmpty());  // defining sends nothing
}

TEST_F(WindowFixture, PreferencesItemAndButtonOpenTheDialog)
{
    int opened = 0;
    // Counts the openings and cancels each one, so neither route changes any setting.
    const auto cancel = [&opened](TFormSetup* dialog) {
        ++opened;
        dialog->reject();
    };
    test::WhenModalShown<TFormSetup>(cancel);
    Item(*window, "&Preferences...")->trigger();
    // Armed again before the toolbar route, so this opening too has a handler.
    test::WhenModalShown<TFormSetup>(cancel);
    ToolButton(*window, "Preferences")->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Item(*window, "&Preferences...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(WindowFixture, ToolbarButtonsShowTheirPicturesAndHints)
{
    const struct {
        const char* text;
        const char* hint;
    } buttons[] = {
        {"RX", "Start/Stop the receiver"},
        {"Setup", "Preferences"},
        {"In", "Set input volume"},
        {"Out", "Set output volume"},
        {"Zoom", "Small / Big letters display"},
        {"DX", "DX mode (sends doubled columns)"},
        {"Snap", "Takes a snapshots of the current display"},
        {"Log", "Open / close logbook window"},
    };
    for (const auto& b : buttons) {
        QToolButton* button = ToolButton(*window, b.hint);
        ASSERT_NE(button, nullptr) << b.hint;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
        // Rendered at 28 by 28. More than 40 pixels must have alpha above 128, so an empty or
        // nearly blank picture fails.
        const QImage picture = button->icon().pixmap(QSize(28, 28)).toImage();
        ASSERT_FALSE(picture.isNull()) << b.text;
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) drawn += qAlpha(picture.pixel(x, y)) > 128;
        EXPECT_GT(drawn, 40) << b.text;
    }
    EXPECT_FALSE(window->ButtonAgc()->icon().isNull());
    // The pictures replace no key: the menus still carry the commands.
    EXPECT_EQ(Item(*window, "Logbook window")->shortcut(), QKeySequence(Qt::Key_F11));
}

TEST_F(WindowFixture, StatusPanelsKeepTheirWidthsWhateverTheyShow)
{
    // Restores the normal state so that the resizes below take effect.
    window->showNormal();
    // A long call and name fill the QSO panel to test whether it pushes the others.
    Core().qso.OtherCall = QStringLiteral("DL1ABC/P");
    Core().qso.OtherName = QStringLiteral("MAXIMILIAN");
    constexpr int widths[] = {70, 130, 145, 145};
    // Both a wide 900 and a cramped 200 pixel window must keep the first four panels at 70, 130,
    // 145 and 145, in order and without overlap.
    for (int windowWidth : {900, 200}) {
        window->resize(windowWidth, 400);
        for (int mode = 0; mode < static_cast<int>(window->ModeActions().size()); ++mode) {
            if (!window->ModeActions()[mode]) continue;  // MS-Duplo has no menu item
            window->ModeActions()[mode]->trigger();
            // Lets the status bar relayout before its geometry is read.
            QApplication::processEvents();
            const auto& panels = window->StatusPanels();
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(panels[i]->width(), widths[i]) << mode << " panel " << i;
                EXPECT_LE(panels[i]->geometry().right(), panels[i + 1]->geometry().left()) << mode << " panel " << i;
            }
            // The QSO panel takes what is left, but never less than 50, and must still end inside
            // the status bar.
            EXPECT_GE(panels[4]->width(), 50) << mode;
            for (int i : {1, 3})  // the mode text and the clock fit their panels whole
                EXPECT_LE(panels[i]->fontMetrics().horizontalAdvance(panels[i]->text()), widths[i]) << mode;
            EXPECT_LE(panels[4]->geometry().right(), window->statusBar()->width()) << mode;
        }
    }
}

TEST(WindowGeometry, UnMaximizingAFirstStartGoesToTheDesignedPlace)
{
    test::WindowPorts ports;
    auto window = ports.OpenWindow();  // no settings file: maximized
    EXPECT_TRUE(window->isMaximized());
    // Leaving the maximized state reveals the normal geometry kept for a first start.
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_EQ(window->size(), QSize(623, 399));
}

TEST_F(WindowFixture, TheSlantDialogFollowsAFactorChangedInThePreferences)
{
    test::WhenModalShown<TFormSetup>([](TFormSetup* dialog) {
        // Only the slant factor is changed; every other preference goes back as the dialog had it.
        PreferencesValues values = dialog->Values();
        values.slantCorrection = QStringLiteral("-150");
        dialog->SetValues(values);
        dialog->accept();
    });
    Item(*window, "&Preferences...")->trigger();
    EXPECT_EQ(Core().settings.SlantCorrection, -150);
    // The slant dialog's factor field, found by object name, shows the factor accepted in the
    // preferences.
    EXPECT_EQ(window->Slant()->findChild<QLineEdit*>(QStringLiteral("EditSlantFactor"))->text(), "-150");
    EXPECT_EQ(Core().settings.SlantCorrection, -150);  // showing it applied the same factor
}

TEST(MacroButtonLayout, EqualButtonsOnePixelApartWhileTheyFit)
{
    // The width per button is (panel − 48 − 4) / 6 − 1 in integer division. For 456 that is 404/6
    // = 67, less 1 is 66. For 64 it is 12/6 − 1 = 1, for 63 it is 11/6 − 1 = 0, and for 40 it is
    // −12/6 − 1 = −3.
    const struct {
        int panelWidth;
        int width;
        bool visible;
    } cases[] = {
        {456, 66, true},  // (456 - 48 - 4) / 6 - 1
        {64, 1, true},
        {63, 0, false},   // no width left
        {40, -3, false},  // left + width would let some of them "fit"
    };
    for (const auto& c : cases) {
        // 48 is the left edge where the first button of each row begins.
        const auto places = PlaceMacroButtons(c.panelWidth, 48);
        // Both rows repeat the same column places. Buttons sit one pixel apart, so button i starts
        // at 48 + i × (width + 1) even when the width is zero or negative.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i) {
                const MacroButtonPlace& place = places[row * 6 + i];
                EXPECT_EQ(place.left, 48 + i * (c.width + 1)) << c.panelWidth;
                EXPECT_EQ(place.width, c.width);
                // All twelve buttons share one visibility: at a width of 0 or −3 every button
                // hides.
                EXPECT_EQ(place.visible, c.visible) << c.panelWidth << " button " << row * 6 + i + 1;
            }
    }
}

TEST_F(WindowFixture, FrequencyBoxTunesAndFollowsTheCore)
{
    QLineEdit* box = window->EditFreq();
    box->setText(QStringLiteral("1500"));
    // setText emits no textEdited in Qt, so the signal is emitted here as typing would emit it.
    emit box->textEdited(box->text());
    EXPECT_EQ(Core().settings.Frequency, 1500.0f);
    box->setText(QStringLiteral("2700"));  // outside the tuning range: ignored
    emit box->textEdited(box->text());
    // 2700 lies outside the tuning range, so the frequency stays at the last accepted value.
    EXPECT_EQ(Core().settings.Frequency, 1500.0f);
    Core().modes.TuneToCenterFrequency();
    // Tuning from the core rewrites the box, which returns to 1300.
    EXPECT_EQ(box->text(), QStringLiteral("1300"));
    EXPECT_EQ(Core().settings.Frequency, 1300.0f);
}

TEST_F(WindowFixture, ToolButtonsToggleTheirSettings)
{
    const struct {
        const char* hint;
        // Reads the core value that the button toggles.
        std::function<bool(Terminal&)> state;
        bool initially;
    } toggles[] = {
        {"Small / Big letters display", [](Terminal& t) { return t.settings.BigDisplay; }, true},
        {"DX mode (sends doubled columns)", [](Terminal& t) { return t.transmitter.DxMode; }, false},
    };
    for (const auto& toggle : toggles) {
        QToolButton* button = ToolButton(*window, toggle.hint);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isChecked(), toggle.initially) << toggle.hint;
        // Two clicks take each toggle away from its initial state and back, and the button's check
        // follows the core each time.
        for (bool expected : {!toggle.initially, toggle.initially}) {
            button->click();
            EXPECT_EQ(toggle.state(Core()), expected) << toggle.hint;
            EXPECT_EQ(button->isChecked(), expected) << toggle.hint;
        }
    }
    // In CW the DX button is disabled, while the display-size button stays usable.
    window->ModeActions()[ModeCw]->trigger();
    EXPECT_FALSE(ToolButton(*window, "DX mode (sends doubled columns)")->isEnabled());
    EXPECT_TRUE(ToolButton(*window, "Small / Big letters display")->isEnabled());
}

TEST_F(WindowFixture, AgcButtonAndSlider)
{
    // The slider's release also reaches the Duplo high-tone AGC, while AGC itself stays disabled
    // until the button is clicked.
    window->SliderAgcRelease()->setValue(5);
    EXPECT_EQ(Core().settings.AGCRelease, 5);
    EXPECT_EQ(Core().receiver.chain.AgcDuploHigh.release, 5);
    EXPECT_FALSE(Core().settings.AGCEnabled);
    window->ButtonAgc()->click();
    EXPECT_TRUE(Core().settings.AGCEnabled);
    EXPECT_TRUE(window->ButtonAgc()->isChecked());
    window->ButtonAgc()->click();
    EXPECT_FALSE(Core().settings.AGCEnabled);
    EXPECT_FALSE(window->ButtonAgc()->isChecked());
}

TEST_F(WindowFixture, LevelToggleAfcItemAndInputMeterFollowTheCore)
{
    QToolButton* level = ToolButton(*window,
                                    "Automatic level: Feld Hell, CW and Duplo Hell are painted as dark as the "
                                    "signal's recent peak allows, whatever the input level (off: a fixed scale)");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isChecked());  // on by default
    level->click();
    EXPECT_FALSE(Core().settings.AutoLevel);
    EXPECT_FALSE(level->isChecked());

    QAction* afc = Item(*window, "&Automatic frequency control");
    EXPECT_FALSE(afc->isChecked());  // off by default
    afc->trigger();
    EXPECT_TRUE(Core().settings.AFC);
    EXPECT_TRUE(afc->isChecked());

    // A clipping second turns the meter red.
    std::vector<uint8_t> loud(11100);
    // Alternating 0 and 255 bytes swing to both ends of the 8-bit range. The meter reads that as 0
    // dBFS and gives itself a background colour.
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = i % 2 ? 255 : 0;
    Core().receiver.ProcessAudioBlock(loud.data(), static_cast<int>(loud.size()), true);
    EXPECT_EQ(window->InputLevel()->text(), QStringLiteral("In: 0 dBFS"));
    EXPECT_TRUE(window->InputLevel()->styleSheet().contains(QStringLiteral("background")));
    // A steady 120 reads −24 dBFS and empties the style sheet, so the warning colour does not
    // stay.
    const std::vector<uint8_t> quiet(11100, 120);
    Core().receiver.ProcessAudioBlock(quiet.data(), static_cast<int>(quiet.size()), true);
    EXPECT_EQ(window->InputLevel()->text(), QStringLiteral("In: -24 dBFS"));
    EXPECT_TRUE(window->InputLevel()->styleSheet().isEmpty());
}

TEST_F(WindowFixture, MeasureWithoutReceivedTextKeepsTheFactorAndSaysWhy)
{
    Item(*window, "&Slant correction mode")->trigger();
    SlantDialog* dialog = window->Slant();
    // Measuring with no received Feld Hell text keeps the factor typed beforehand, 300, and the
    // operator fake records a message explaining why.
    dialog->FactorEdit()->setText(QStringLiteral("300"));
    QPushButton* measure = dialog->findChild<QPushButton*>(QStringLiteral("ButtonMeasure"));
    ASSERT_NE(measure, nullptr);
    measure->click();
    EXPECT_EQ(Core().settings.SlantCorrection, 300);
    ASSERT_FALSE(op.messages.empty());
    EXPECT_TRUE(op.messages.back().text.contains(QStringLiteral("Too little Feld Hell text")));
    // Closing the dialog also leaves slant mode, as the next test shows.
    dialog->close();
}

TEST_F(WindowFixture, SlantDialogSetsTheFactorAndItsClosingLeavesTheMode)
{
    QAction* item = nullptr;
    // Takes the last action with this exact caption.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("&Slant correction mode")) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    SlantDialog* dialog = window->Slant();
    EXPECT_TRUE(Core().modes.SlantCorrectionMode);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(dialog->isVisible());
    // Slant mode sets 225 rows per column; leaving it restores 14.
    EXPECT_EQ(Core().modes.RowsPerColumn, 225);
    EXPECT_EQ(dialog->FactorEdit()->text(), QStringLiteral("0"));

    // Text after the number is ignored, so "-125 px" sets −125. A negative factor makes the
    // correction active with an interval of 125 and no skipping.
    dialog->FactorEdit()->setText(QStringLiteral("-125 px"));
    EXPECT_EQ(Core().settings.SlantCorrection, -125);
    EXPECT_TRUE(Core().receiver.slant.Active);
    EXPECT_EQ(Core().receiver.slant.Interval, 125);
    EXPECT_FALSE(Core().receiver.slant.Skip);
    dialog->FactorEdit()->setText(QStringLiteral("-3000000000"));  // held at the dialog's end
    // A value beyond the int range is still clamped to −5000, giving an interval of 5000.
    EXPECT_EQ(Core().settings.SlantCorrection, -5000);
    EXPECT_EQ(Core().receiver.slant.Interval, 5000);
    dialog->FactorEdit()->setText(QStringLiteral("-125"));
    // One step down from −125 lands on −150.
    dialog->FactorUpDown()->StepDown();
    EXPECT_EQ(Core().settings.SlantCorrection, -150);

    dialog->close();
    EXPECT_FALSE(Core().modes.SlantCorrectionMode);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(Core().modes.RowsPerColumn, 14);
    EXPECT_EQ(Core().settings.SlantCorrection, -150);  // the factor stays

    // The first trigger reopens the dialog and the mode.
    item->trigger();
    item->trigger();  // from the menu: closes the dialog, which leaves the mode
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Core().modes.SlantCorrectionMode);
}

// Each menu item inserts its macro code after "X ", except the tune signal, which replaces the
// whole buffer.
TEST_F(WindowFixture, CannedTextsGoToTheBuffer)
{
    const struct {
        const char* caption;
        QKeySequence key;
        const char* buffer;  // after "X " was in the buffer
    } items[] = {
        {"Send CQ call", QKeySequence(Qt::Key_F9), "X $CQ "},
        {"Send tune signal", QKeySequence(Qt::Key_F8), "$TUNE "},  // replaces
        {"Send CW ID", QKeySequence(Qt::Key_F10), "X $CWID "},
        {"Send pre/postamble phrase", QKeySequence(Qt::Key_F12), "X RRR RRR $OTHER DE $QRZ = "},
    };
    for (const auto& item : items) {
        // Refilled before each item, so every result is measured from the same start.
        Core().transmitter.SetTransmitBuffer("X ");
        QAction* action = Item(*window, item.caption);
        EXPECT_EQ(action->shortcut(), item.key) << item.caption;
        action->trigger();
        EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray(item.buffer)) << item.caption;
    }
    const struct {
        const char* caption;
        const char* buffer;
    } buttons[] = {{"CQ", "X $CQ "}, {"Tune signal", "$TUNE "}, {"IMD signal", "X $IMD "}};
    for (const auto& button : buttons) {
        Core().transmitter.SetTransmitBuffer("X ");
        Button(*window, button.caption)->click();
        EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray(button.buffer)) << button.caption;
    }
    Core().transmitter.SetTransmitBuffer("X ");
    QMenu popup;
    // A fresh menu filled by the entry line lists 18 special characters. The sixth, Dog, stands
    // for byte 16.
    window->EditHell()->FillSpecialCharacterMenu(popup);
    ASSERT_EQ(popup.actions().size(), 18);
    EXPECT_EQ(popup.actions()[5]->text(), QStringLiteral("Dog"));
    // Each item shows its character in the transmit font, as it is sent.
    const QImage dog = SentTextImage(QByteArray(1, 16), {QStringLiteral("FELDNARR")}, 1);
    const QImage icon = popup.actions()[5]->icon().pixmap(dog.size() * 2).toImage();
    EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32), dog.scaled(dog.size() * 2));
    popup.actions()[5]->trigger();
    // Choosing the item inserts the byte as the code $C16 after the text already in the buffer.
    EXPECT_EQ(Core().transmitter.TransmitBuffer, QByteArray("X $C16 "));
}

TEST_F(WindowFixture, MenuCtrlKeysWinOverTheEntryLinesEditingKeys)
{
    // Ctrl+C clears the buffer and Ctrl+X stops the transmitter even while
    // the entry line has the focus; plain keys stay the line's own.
    for (int key : {Qt::Key_C, Qt::Key_X, Qt::Key_S}) {
        // When the line leaves a ShortcutOverride unaccepted, Qt offers Ctrl+C, Ctrl+X and Ctrl+S
        // to the window's actions instead of the line's copy, cut and similar keys.
        QKeyEvent ctrl(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        QApplication::sendEvent(window->EditHell(), &ctrl);
        EXPECT_FALSE(ctrl.isAccepted()) << key;
    }
    // The line accepts Home, so cursor keys keep working inside the entry line.
    QKeyEvent home(QEvent::ShortcutOverride, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(window->EditHell(), &home);
    EXPECT_TRUE(home.isAccepted());
    EXPECT_EQ(Item(*window, "Clear TX buffer")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(Item(*window, "St&op")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

TEST_F(WindowFixture, CheckItemsFollowTheirState)
{
    Item(*window, "&5X speed (Feld Hell)")->trigger();
    EXPECT_EQ(Panel(1), QStringLiteral("Mode: MS Feld Hell"));
    // The 5X item sets SamplesPerPixel to 9 and renames the mode in the status panel.
    EXPECT_EQ(Core().modes.SamplesPerPixel, 9);
    // The speed items act as one group: choosing 5X unchecks Disabled and the other speeds.
    for (const char* other : {"&Disabled", "&1/8X speed (Feld Hell)", "&9X speed (Feld Hell)"})
        EXPECT_FALSE(Item(*window, other)->isChecked()) << other;
    EXPECT_TRUE(Item(*window, "&5X speed (Feld Hell)")->isChecked());
    // The Duplo speed item is hidden while Feld Hell is the mode.
    EXPECT_FALSE(Item(*window, "1&0X speed (4FSK-Duplo)")->isVisible());
    Item(*window, "&Disabled")->trigger();
    EXPECT_EQ(Panel(1), QStringLiteral("Mode: Feld Hell"));

    const struct {
        const char* caption;
        std::function<bool(Terminal&)> state;
    } toggles[] = {
        {"Satellite mode", [](Terminal& t) { return t.modes.SatelliteMode; }},
        {"Slow&Feld beacon receiver", [](Terminal& t) { return t.modes.SlowFeldReceiver; }},
        {"&Pause mode", [](Terminal& t) { return t.settings.PauseMode; }},
        {"Auto &save bitmap snapshots", [](Terminal& t) { return t.settings.AutoSaveBitmap; }},
    };
    for (const auto& toggle : toggles) {
        QAction* item = Item(*window, toggle.caption);
        // Two triggers turn each toggle on and then off again, starting from off.
        for (bool expected : {true, false}) {
            item->trigger();
            EXPECT_EQ(toggle.state(Core()), expected) << toggle.caption;
            EXPECT_EQ(item->isChecked(), expected) << toggle.caption;
        }
    }
}

TEST_F(WindowFixture, ReceiverButtonAndItemsShowTheReceiversState)
{
    QAction* start = Item(*window, "&Start");  // Transmit's hidden one comes first
    EXPECT_FALSE(start->isVisible());
    QToolButton* rx = ToolButton(*window, "Start/Stop the receiver");
    ASSERT_NE(rx, nullptr);
    EXPECT_TRUE(rx->isChecked());
    rx->click();
    // Stopping, like starting, completes only after the fake capture delivers.
    capture.Deliver();
    EXPECT_FALSE(Core().sound.ReceiveRunning);
    EXPECT_FALSE(rx->isChecked());
    EXPECT_EQ(Panel(0), QStringLiteral("Paused"));
    // With the fake capture refusing to open, the click leaves the button unchecked rather than
    // showing a receiver that is not running.
    capture.refuseOpen = true;
    rx->click();  // a receiver that cannot start leaves the button up
    EXPECT_FALSE(rx->isChecked());
    capture.refuseOpen = false;
    rx->click();
    // Once the capture allows opening again, a click and a delivery bring back RX.
    capture.Deliver();
    EXPECT_TRUE(rx->isChecked());
    EXPECT_EQ(Panel(0), QStringLiteral("RX"));
}

TEST(LoadFontDialog, OffersTheBuiltInFacesFirstAndPresetsTheCurrentFont)
{
    // The stored name in another case is matched to the listed Feld7x7, and a size of 40 is held
    // at 32.
    LoadFontDialog dialog({QStringLiteral("feld7x7"), 40, true});
    const FontChoice choice = dialog.Choice();
    EXPECT_EQ(choice.name, QStringLiteral("Feld7x7"));
    EXPECT_EQ(choice.size, 32);  // sizes go up to 32
    EXPECT_TRUE(choice.bold);
    auto* faces = dialog.findChild<QComboBox*>();
    ASSERT_NE(faces, nullptr);
    // The built-in faces come before any system font, FELDNARR first.
    EXPECT_EQ(faces->itemText(0), QStringLiteral("FELDNARR"));
    EXPECT_EQ(faces->itemText(1), QStringLiteral("Feld7x7"));

    LoadFontDialog unknown({QStringLiteral("No Such Face"), 11, false});
    EXPECT_EQ(unknown.Choice().name, QStringLiteral("No Such Face"));  // kept, not silently replaced

    LoadFontDialog ownSize({QStringLiteral("FELDNARR"), 0, false});
    EXPECT_EQ(ownSize.Choice().size, 0);  // 0 is the built-in face's own size
}

// True when `part` appears pixel for pixel somewhere in `whole`.
bool Contains(const QImage& whole, const QImage& part)
{
    // Both images are converted to RGB32 so that a difference in pixel format alone never fails
    // the match. Every placement of part inside whole is then compared.
    const QImage w = whole.convertToFormat(QImage::Format_RGB32);
    const QImage p = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + p.height() <= w.height(); ++y)
        for (int x = 0; x + p.width() <= w.width(); ++x)
            if (w.copy(x, y, p.width(), p.height()) == p) return true;
    return false;
}

TEST(LoadFontDialog, ThePreviewFollowsTheChoiceAndShowsTheTextAsSent)
{
    LoadFontDialog dialog({QStringLiteral("FELDNARR"), 11, false});
    const QImage feldNarr = dialog.Preview()->pixmap().toImage();
    // The preview contains the sent-text image of "CQ DE" at scale 2 in the chosen face.
    EXPECT_TRUE(Contains(feldNarr, SentTextImage(QByteArrayLiteral("CQ DE"), {QStringLiteral("FELDNARR")}, 2)));
    // Changing the face redraws the preview at once, with no other call needed.
    dialog.findChild<QComboBox*>()->setCurrentText(QStringLiteral("Feld7x7"));
    const QImage small = dialog.Preview()->pixmap().toImage();
    EXPECT_NE(small, feldNarr);
    EXPECT_TRUE(Contains(small, SentTextImage(QByteArrayLiteral("CQ DE"), {QStringLiteral("Feld7x7")}, 2)));
}

TEST_F(WindowFixture, TheEntryLineDrawsABuiltInFaceFromItsGlyphs)
{
    for (const char* face : {"FELDNARR", "Feld7x7"}) {
        // ApplyTransmitFont must follow a change of FontName before the line draws with the new
        // face.
        Core().settings.FontName = QString::fromLatin1(face);
        window->ApplyTransmitFont();
        // Typed lower case is shown as sent, so the expected image uses upper case.
        test::TypeText(window->EditHell(), QStringLiteral("hell \xC4"));
        TransmitField* line = window->EditHell();
        ASSERT_TRUE(line->DrawsBuiltinFace()) << face;
        // Widened to 400 so the whole text is drawn and can be found in the grab.
        line->resize(400, line->minimumHeight());
        const QImage shown = line->grab().toImage();
        const QImage expected =
            SentTextImage(QByteArrayLiteral("HELL \xC4"), {QString::fromLatin1(face), 11}, line->PixelScale());
        EXPECT_GE(line->PixelScale(), 2) << face;  // readable: every glyph pixel at least 2 x 2
        EXPECT_TRUE(Contains(shown, expected)) << face;
        // Emptying the buffer and telling the window clears the line before the next face is
        // typed.
        Core().transmitter.SetTransmitBuffer({});
        window->TransmitBufferChanged();
    }
    // A system font name makes the line draw with Qt's own text painting instead of the built-in
    // glyphs.
    Core().settings.FontName = QStringLiteral("DejaVu Sans");
    window->ApplyTransmitFont();
    EXPECT_FALSE(window->EditHell()->DrawsBuiltinFace());
}

}  // namespace
}  // namespace vestra
