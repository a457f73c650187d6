// The main window's side of the log window: its panel, the toolbar toggle
// and the F11 jump.
#include "ui/window/LogWindow.h"
#include "ui/window/MainWindow.h"
#include "ui/controls/TransmitField.h"
#include "ui/controls/CampoMemo.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace vestra {

void MainWindow::BuildLogPanel(QVBoxLayout* column)
{
    panelLog = new QWidget(column->parentWidget());
    panelLog->setObjectName(QStringLiteral("PanelLog"));
    auto* dock = new QVBoxLayout(panelLog);
    dock->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panelLog);
    panelLog->hide();
}

void MainWindow::StartLogWindow()
{
    formLog = new TFormLog(terminal, panelLog);
    panelLog->layout()->addWidget(formLog);
    connect(formLog, &TFormLog::CloseRequested, this, &MainWindow::ButtonLogClick);
    // The toggle turns it back, showing the panel exactly when LogState is on.
    terminal.settings.LogState = !terminal.settings.LogState;
    ButtonLogClick();
}

void MainWindow::ButtonLogClick()
{
    Settings& s = terminal.settings;
    panelLog->setVisible(!s.LogState);
    s.LogState = !s.LogState;
    buttonLog->setChecked(s.LogState);
    if (s.LogState) formLog->EditQRZ()->setFocus();
}

void MainWindow::ButtonOtherCallClick()
{
    const bool inEntryLine = focusWidget() == editHell;
    if (!terminal.settings.LogState) ButtonLogClick();
    if (inEntryLine)
        formLog->EditQRZ()->setFocus();
    else
        editHell->setFocus();
}

}  // namespace vestra
