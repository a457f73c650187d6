/*
 * Drives the main window's log panel and its TFormLog over fake devices. Typed fields flow into
 * the terminal's current QSO, the status bar and the clipboard. The log button appends an ADIF
 * record to hell.adi in the test's program folder, and New entry and Escape ask the fake operator
 * before an unlogged QSO is dropped. The fixture takes its clock, operator, folder and OpenWindow
 * from WindowPorts. Start rebuilds the window, so settings saved by the old window are read back
 * by the new one, and the stored-state and Escape tests depend on that.
 */
#include "support/AudioFakes.h"
#include "support/Fakes.h"
#include "support/KeyPress.h"
#include "support/QApplicationEnvironment.h"
#include "support/WindowPorts.h"
#include "ui/controls/CampoMemo.h"
#include "ui/controls/TransmitField.h"
#include "ui/window/LogWindow.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vestra {
namespace {

// The main window over fake devices in an empty program folder.
struct LogWindowFixture : testing::Test, test::WindowPorts {
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        // The fixed time gives the records QSO_DATE 20050307 and TIME_ON 143210.
        clock.now = QDateTime(QDate(2005, 3, 7), QTime(14, 32, 10), Qt::UTC);
        Start();
    }
    void Start()
    {
        // Destroys the old window before the new one opens on the same folder, so whatever it
        // saves at exit is already there to be read.
        window.reset();
        window = OpenWindow();
    }
    Terminal& Core() { return window->Core(); }
    TFormLog& Log() { return *window->FormLog(); }
    QToolButton* ButtonLog()
    {
        // The button has no accessor, so it is found by its tooltip. If that text changes, the
        // lookup fails the test and returns nullptr.
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->toolTip() == "Open / close logbook window") return b;
        ADD_FAILURE() << "no log button";
        return nullptr;
    }
    QAction* LogbookItem()
    {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == "Logbook window") return a;
        ADD_FAILURE() << "no Logbook window item";
        return nullptr;
    }
    bool PanelShown() { return !window->PanelLog()->isHidden(); }
    QByteArray LogFile()
    {
        QFile file(folder.filePath(QStringLiteral("hell.adi")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(LogWindowFixture, TypedFieldsBecomeTheCurrentQsoAndTheStatus)
{
    // Status panel 4 holds the QSO state.
    EXPECT_EQ(window->StatusPanels()[4]->text(), "Not in QSO");
    struct FieldCase {
        TCampoMemo* field;
        // A pointer to member lets one loop check each field against its own CurrentQso member.
        QString CurrentQso::*text;
        const char* typed;
        const char* expected;
    };
    const FieldCase cases[] = {
        {Log().EditQRZ(), &CurrentQso::OtherCall, "dl1abc", "DL1ABC"},
        {Log().EditName(), &CurrentQso::OtherName, "hans", "HANS"},
        {Log().EditQTH(), &CurrentQso::OtherQth, "berlin", "BERLIN"},
        {Log().EditRSTSent(), &CurrentQso::RstSent, "599", "599"},
        {Log().EditRSTReceived(), &CurrentQso::RstReceived, "579", "579"},
    };
    for (const FieldCase& c : cases) {
        test::TypeText(c.field, QString::fromLatin1(c.typed));
        // Letters are turned to upper case on the way into the QSO, so "dl1abc" becomes DL1ABC,
        // while digits pass unchanged.
        EXPECT_EQ(Core().qso.*c.text, c.expected) << c.typed;
    }
    EXPECT_EQ(window->StatusPanels()[4]->text(), "In QSO with: DL1ABC HANS");
    // The call sign goes onto the clipboard as it is typed.
    EXPECT_EQ(QApplication::clipboard()->text(), "DL1ABC");

    // Frequency and notes are the log's own.
    test::TypeText(Log().EditFrequency(), QStringLiteral("14.07"));
    test::TypeText(Log().EditComments(), QStringLiteral("tnx"));
    const QString current[] = {Core().qso.OtherCall, Core().qso.OtherName, Core().qso.OtherQth, Core().qso.RstSent,
                               Core().qso.RstReceived};
    // Typing the frequency and the comments left all five QSO fields as they were.
    EXPECT_EQ(QStringList(std::begin(current), std::end(current)).join(u','), "DL1ABC,HANS,BERLIN,599,579");
}

TEST_F(LogWindowFixture, LogToFileWritesOnceThenNewEntryKeepsFrequencyAndReports)
{
    Log().EditQRZ()->setText(QStringLiteral("TEST"));
    Log().EditFrequency()->setText(QStringLiteral("14.0735"));
    Log().EditRSTSent()->setText(QStringLiteral("599"));
    Log().EditComments()->setText(QStringLiteral("NOTE"));
    Log().ButtonLog()->click();
    // The folder starts empty, so the header comes first. The record holds only the fields that
    // were filled, and the frequency 14.0735 is given BAND 20m.
    EXPECT_EQ(LogFile(), AdifFileHeader(clock.now) +
                             "<CALL:4>TEST<RST_SENT:3>599<FREQ:7>14.0735<BAND:3>20m<MODE:4>HELL<QSO_DATE:8>20050307"
                             "<TIME_ON:6>143210<COMMENT:4>NOTE<EOR>\r\n");
    // Disabling the button after the write keeps the same QSO from being written twice.
    EXPECT_FALSE(Log().ButtonLog()->isEnabled());

    // Written: cleared without a question.
    Log().ButtonNewEntry()->click();
    EXPECT_TRUE(op.questions.empty());
    EXPECT_EQ(Log().EditQRZ()->text() + Log().EditComments()->text(), "");
    // New entry keeps the frequency and the RST sent, and clears the call and the comments.
    EXPECT_EQ(Log().EditFrequency()->text(), "14.0735");
    EXPECT_EQ(Core().qso.RstSent, "599");
    EXPECT_EQ(Core().qso.OtherCall, "");
    EXPECT_EQ(window->StatusPanels()[4]->text(), "Not in QSO");
    EXPECT_TRUE(Log().ButtonLog()->isEnabled());
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(Log().EditQRZ()));

    // An empty call never asks and logs nothing.
    Log().ButtonLog()->click();
    Log().ButtonNewEntry()->click();
    EXPECT_TRUE(op.questions.empty());
    EXPECT_TRUE(Log().ButtonLog()->isEnabled());
}

TEST_F(LogWindowFixture, NewEntryAsksBeforeDroppingAnUnloggedQso)
{
    Log().EditQRZ()->setText(QStringLiteral("DL1ABC"));
    Log().EditName()->setText(QStringLiteral("HANS"));
    // A false answer declines the clear, so both fields keep their text.
    op.answer = false;
    Log().ButtonNewEntry()->click();
    ASSERT_EQ(op.questions.size(), 1u);
    EXPECT_EQ(op.questions[0].text, "Current QSO is not logged. Do you want to clear it?");
    EXPECT_EQ(op.questions[0].caption, "Log");
    EXPECT_EQ(Log().EditQRZ()->text() + Log().EditName()->text(), "DL1ABCHANS");

    op.answer = true;
    Log().ButtonNewEntry()->click();
    EXPECT_EQ(Log().EditQRZ()->text() + Log().EditName()->text(), "");
    EXPECT_EQ(Core().qso.OtherName, "");
}

TEST_F(LogWindowFixture, AFailedWriteIsReportedAndCanBeRetried)
{
    QDir(folder.path()).mkdir(QStringLiteral("hell.adi"));
    Log().EditQRZ()->setText(QStringLiteral("TEST"));
    // The messages list is cleared so that only the failed write's report is counted.
    op.messages.clear();  // start-up reports about the empty folder
    Log().ButtonLog()->click();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "Cannot write to log");
    // The button stays enabled after a failed write so the same QSO can be written again.
    EXPECT_TRUE(Log().ButtonLog()->isEnabled());

    QDir(folder.path()).rmdir(QStringLiteral("hell.adi"));
    Log().ButtonLog()->click();
    // Only the call was set, so the retried record ends straight after TIME_ON.
    EXPECT_TRUE(LogFile().endsWith("<TIME_ON:6>143210<EOR>\r\n"));
    EXPECT_FALSE(Log().ButtonLog()->isEnabled());
}

TEST_F(LogWindowFixture, ThePanelFollowsLogStateThroughButtonCloseAndF11)
{
    EXPECT_FALSE(Core().settings.LogState);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ButtonLog()->isChecked());
    EXPECT_EQ(LogbookItem()->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(window->EditHell()));

    ButtonLog()->click();
    EXPECT_TRUE(Core().settings.LogState);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ButtonLog()->isChecked());
    ButtonLog()->click();
    EXPECT_FALSE(Core().settings.LogState);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ButtonLog()->isChecked());

    // F11 shows the panel and jumps between the entry line and the call field.
    window->EditHell()->setFocus();
    // The first trigger shows the panel and moves focus to the call field. Later triggers move
    // focus back and forth while LogState stays on.
    LogbookItem()->trigger();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ButtonLog()->isChecked());
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(Log().EditQRZ()));
    LogbookItem()->trigger();
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(window->EditHell()));
    LogbookItem()->trigger();
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(Log().EditQRZ()));
    EXPECT_TRUE(Core().settings.LogState);

    // Closing the log window only hides the panel.
    EXPECT_FALSE(Log().close());
    EXPECT_FALSE(Core().settings.LogState);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ButtonLog()->isChecked());
}

TEST_F(LogWindowFixture, EnterWalksTheFieldsInFormOrderAndEscapeClosesTheMainWindow)
{
    window->show();
    ButtonLog()->click();
    QWidget* const order[] = {Log().EditQRZ(),     Log().EditName(),        Log().EditQTH(),      Log().EditFrequency(),
                              Log().EditRSTSent(), Log().EditRSTReceived(), Log().EditComments(), Log().ButtonLog()};
    Log().EditQRZ()->setFocus();
    // Return is pressed on each field but the last, so the Log button gets focus without being
    // clicked.
    for (int i = 0; i + 1 < static_cast<int>(std::size(order)); ++i) {
        ASSERT_EQ(window->focusWidget(), order[i]) << i;
        test::PressKey(order[i], Qt::Key_Return);
    }
    EXPECT_EQ(window->focusWidget(), order[7]);
    Log().EditQRZ()->setFocus();
    // Up from the call field moves focus to New entry.
    test::PressKey(Log().EditQRZ(), Qt::Key_Up);
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(Log().ButtonNewEntry()));

    // With no QSO typed, Escape in a log field closes the whole main window.
    test::PressKey(Log().EditName(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(LogWindowFixture, EscapeWithATypedUnloggedQsoAsksFirst)
{
    struct EscapeCase {
        Answer answer;
        bool closes;
        bool logged;
    };
    // Yes logs and then closes, No closes without logging, and Cancel keeps the window open with
    // nothing written.
    const EscapeCase cases[] = {
        {Answer::Yes, true, true},
        {Answer::No, true, false},
        {Answer::Cancel, false, false},
    };
    for (const EscapeCase& c : cases) {
        // The file is removed and the window rebuilt, so the check for DL1ABC sees only this
        // case's write.
        QFile::remove(folder.filePath(QStringLiteral("hell.adi")));
        Start();
        window->show();
        ButtonLog()->click();
        test::TypeText(Log().EditQRZ(), QStringLiteral("dl1abc"));
        op.questions.clear();
        op.threeWayAnswer = c.answer;
        test::PressKey(Log().EditName(), Qt::Key_Escape);
        ASSERT_EQ(op.questions.size(), 1u) << int(c.answer);
        EXPECT_EQ(op.questions[0].text, "Log this QSO before closing?");
        EXPECT_EQ(!window->isVisible(), c.closes) << int(c.answer);
        EXPECT_EQ(LogFile().contains("DL1ABC"), c.logged) << int(c.answer);
    }

    // A logged QSO, or none typed, closes without a question.
    for (bool logFirst : {true, false}) {
        Start();
        window->show();
        ButtonLog()->click();
        if (logFirst) {
            test::TypeText(Log().EditQRZ(), QStringLiteral("dl1abc"));
            Log().ButtonLog()->click();
        }
        op.questions.clear();
        test::PressKey(Log().EditQTH(), Qt::Key_Escape);
        EXPECT_TRUE(op.questions.empty()) << logFirst;
        EXPECT_FALSE(window->isVisible()) << logFirst;
    }
}

TEST_F(LogWindowFixture, TogglingThePanelLeavesTheNewestReceivedLinesIntact)
{
    window->show();
    QApplication::processEvents();
    // A received line of full black at the bottom of the picture.
    for (int i = 0; i < 14 * 40; ++i) Core().receiver.PaintPixel(255);
    // A copy is kept, so the comparisons below are made against the picture as it was before the
    // toggles.
    const QImage before = Core().receiver.HellImage().copy();
    const int height = before.height();
    ASSERT_GT(height, 60);
    const QImage bottomBefore = before.copy(0, height - 30, before.width(), 30);
    ASSERT_NE(bottomBefore.pixel(10, 29), qRgb(255, 255, 255));

    // Two clicks show and then hide the panel. After each one, the picture's size and its bottom
    // 30 rows must be unchanged.
    for (int toggle = 0; toggle < 2; ++toggle) {
        ButtonLog()->click();
        QApplication::processEvents();
        EXPECT_EQ(Core().receiver.HellImage().size(), before.size()) << toggle;
        const QImage& now = Core().receiver.HellImage();
        EXPECT_EQ(now.copy(0, height - 30, now.width(), 30), bottomBefore) << toggle;
    }
    // While shown, the panel lies over the top of the picture, clear of its bottom lines.
    ButtonLog()->click();
    QApplication::processEvents();
    const QRect panel = window->PanelLog()->geometry();
    EXPECT_EQ(panel.top(), 0);
    // The panel's lowest row lies above the picture's last 30 rows.
    EXPECT_LT(panel.bottom(), height - 30);
}

TEST_F(LogWindowFixture, AStoredLogStateShowsThePanelAtStart)
{
    // Turns LogState on, so that Start opens a window that reads the saved state.
    ButtonLog()->click();
    Start();  // the first window saved LogState on at exit
    EXPECT_TRUE(Core().settings.LogState);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ButtonLog()->isChecked());
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(window->EditHell()));
}

}  // namespace
}  // namespace vestra
