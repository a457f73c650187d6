// The main window's side of the log window: its panel, the toolbar toggle
// and the F11 jump.
#include "ui/window/LogWindow.h"
#include "ui/window/MainWindow.h"
#include "ui/controls/TransmitField.h"
#include "ui/controls/CampoMemo.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vestra {

// The log panel lies over the top of the receive picture instead of taking
// rows from it: showing or hiding it never resizes the picture, so the line
// being received at the bottom stays whole.
void MainWindow::BuildLogPanel(QWidget* picture)
{
    panelLog = new QWidget(picture);
    panelLog->setObjectName(QStringLiteral("PanelLog"));
    panelLog->setAutoFillBackground(true);
    auto* dock = new QVBoxLayout(panelLog);
    dock->setContentsMargins(0, 0, 0, 0);
    panelLog->hide();
}

void MainWindow::PlaceLogPanel()
{
    const QWidget* picture = panelLog->parentWidget();
    const int height = std::min(panelLog->sizeHint().height(), picture->height());
    panelLog->setGeometry(1, 0, std::max(1, picture->width() - 2), height);
    panelLog->raise();
}

void MainWindow::StartLogWindow()
{
    formLog = new TFormLog(terminal, panelLog);
    panelLog->layout()->addWidget(formLog);
    PlaceLogPanel();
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
