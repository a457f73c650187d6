/*
 * Drives the Tools menu of a MainWindow built on test ports, with no real dialogs shown. Items are
 * found by their exact caption, including the '&' mnemonic. Each modal box is answered by a
 * handler registered before its item is triggered. After SetUp clears the reports of a first
 * start, any message counted here comes from the item under test.
 */
#include "support/AudioFakes.h"
#include "support/Fakes.h"
#include "support/ModalDialog.h"
#include "support/QApplicationEnvironment.h"
#include "support/WindowPorts.h"
#include "ui/dialogs/ActualFrequencyDialog.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestra {
namespace {

struct ToolsMenuTest : testing::Test, test::WindowPorts {
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        window = OpenWindow();
        // Whatever a first start in an empty folder reports is not ours.
        op.messages.clear();
    }

    // Returns the first action with this exact text. On a miss it records a failure and returns a
    // static unconnected action, so the caller's trigger() does nothing instead of dereferencing
    // null.
    QAction* Item(const char* caption)
    {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == QString::fromLatin1(caption)) return a;
        ADD_FAILURE() << "no item " << caption;
        static QAction none;
        return &none;
    }

    // Answers the next input box with `text`, or cancels it when null.
    void AnswerInputBox(const char* expectedProposal, const char* text)
    {
        test::WhenModalShown<QInputDialog>([expectedProposal, text](QInputDialog* box) {
            // The proposal is checked before it is replaced, so each test also pins what the
            // program offers.
            EXPECT_EQ(box->textValue(), QString::fromLatin1(expectedProposal));
            if (text) {
                box->setTextValue(QString::fromLatin1(text));
                box->accept();
            } else {
                box->reject();
            }
        });
    }
};

TEST_F(ToolsMenuTest, FmShiftTesterAppliesTheAnswerAndCancelAppliesTheProposal)
{
    const Tracer& tracer = window->Core().transmitter.chain.tracer;
    AnswerInputBox("4", "8");
    Item("FM Shift Tester")->trigger();
    // Both answers give offsets that sum to 122.5: with 8 they are 61.25 ± 45.9375, with the
    // proposal 4 they are 61.25 ± 30.625.
    EXPECT_FLOAT_EQ(tracer.FmLowOffset, 15.3125f);
    EXPECT_FLOAT_EQ(tracer.FmHighOffset, 107.1875f);

    AnswerInputBox("4", nullptr);
    Item("FM Shift Tester")->trigger();
    EXPECT_FLOAT_EQ(tracer.FmLowOffset, 30.625f);
    EXPECT_FLOAT_EQ(tracer.FmHighOffset, 91.875f);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ToolsMenuTest, WhoIsProposesTheLoggedCallAndReadsTheProgramsCallbook)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Databases")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTRA_SOURCE_DIR "/data/Databases/callbook.htm"),
                            folder.filePath(QStringLiteral("Databases/callbook.htm"))));
    // The call is stored in lower case but comes back upper-cased in both the caption and the
    // callbook text.
    window->Core().qso.OtherCall = QStringLiteral("q1xyz");
    AnswerInputBox("q1xyz", nullptr);
    QAction* whoIs = Item("&Who is...");
    EXPECT_EQ(whoIs->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    whoIs->trigger();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].caption, QStringLiteral("Who is Q1XYZ"));
    EXPECT_TRUE(op.messages[0].text.startsWith(QStringLiteral("Callsign: Q1XYZ\r\nName: Sample Operator Bert\r\n")));
}

TEST_F(ToolsMenuTest, CalculatorOpensWithTheCentreFrequencyAsSideTone)
{
    window->Core().settings.Frequency = 1000;
    QString lsb;
    test::WhenModalShown<ActualFrequencyDialog>([&lsb](ActualFrequencyDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("EditSideTone"))->text(), QStringLiteral("1000"));
        dialog->findChild<QLineEdit*>(QStringLiteral("EditActual"))->setText(QStringLiteral("14070"));
        lsb = dialog->findChild<QLineEdit*>(QStringLiteral("EditLSB"))->text();
        dialog->accept();
    });
    QAction* calculator = Item("&Actual frequency calculator");
    EXPECT_EQ(calculator->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    calculator->trigger();
    // The side tone of 1000 Hz puts LSB 1 kHz above the actual 14070 kHz.
    EXPECT_EQ(lsb, QStringLiteral("14071"));
}

}  // namespace
}  // namespace vestra
