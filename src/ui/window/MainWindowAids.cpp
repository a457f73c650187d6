/*
 * Adds the Tools menu's frequency calculator, FM shift tester and callsign lookup, and runs them.
 * The calculator dialog is built once, when its menu item is added, and reused on every click. The
 * other two ask for one line of text and hand it to core functions together with the terminal's
 * operator port.
 */
#include "core/aids/Callbook.h"
#include "core/aids/FmShift.h"
#include "core/aids/RigFrequency.h"
#include "ui/dialogs/ActualFrequencyDialog.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

namespace vestra {

namespace {

// An input box whose Cancel gives back the proposed text, like OK on it.
QString AskText(QWidget* parent, const QString& caption, const QString& prompt, const QString& proposal)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, proposal, &ok);
    // Cancel therefore gives an empty answer only if the proposal is empty: the FM shift tester
    // then still gets "4", and Who is gets the current other call.
    return ok ? answer : proposal;
}

}  // namespace

void MainWindow::AddActualFrequencyItem(QMenu* tools)
{
    // The dialog is created before the menu item that opens it, so MenuActualFrequencyClick can
    // rely on it existing.
    actualFrequencyDialog = new ActualFrequencyDialog(this);
    tools->addAction(QStringLiteral("&Actual frequency calculator"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                     &MainWindow::MenuActualFrequencyClick);
}

void MainWindow::AddFmShiftAndWhoIsItems(QMenu* tools)
{
    tools->addAction(QStringLiteral("FM Shift Tester"), this, &MainWindow::MenuFmShiftTesterClick);
    tools->addAction(QStringLiteral("&Who is..."), QKeySequence(Qt::CTRL | Qt::Key_W), this,
                     &MainWindow::MenuWhoIsClick);
}

void MainWindow::MenuActualFrequencyClick()
{
    actualFrequencyDialog->SetSideToneText(terminal.settings.Frequency);
    // With the rig's dial at hand the calculator starts from it.
    const RigReading& dial = terminal.rig.Reading();
    // Without an active rig or a valid reading, the dial fields are left as the dialog had them.
    if (terminal.rig.Active() && dial.valid)
        actualFrequencyDialog->SetDialKilohertz(dial.dialHz / 1000, LowerSideband(dial.mode));
    actualFrequencyDialog->exec();
}

void MainWindow::MenuFmShiftTesterClick()
{
    const QString answer = AskText(this, QStringLiteral("FM shift tester"),
                                   QStringLiteral("Insert FM shift divide factor (0 to reset)"), QStringLiteral("4"));
    ApplyFmShiftAnswer(answer, terminal.transmitter.chain.tracer, terminal.Operator());
}

void MainWindow::MenuWhoIsClick()
{
    const QString answer =
        AskText(this, QStringLiteral("Who is"), QStringLiteral("Type the callsign to find"), terminal.qso.OtherCall);
    WhoIs(answer, terminal.ProgramFolder + QLatin1String(CallbookFile), terminal.Operator());
}

}  // namespace vestra
