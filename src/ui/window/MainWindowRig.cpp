// The main window's side of the rig reached through Hamlib: its dial in the
// status bar.
#include "core/aids/RigFrequency.h"
#include "ui/window/MainWindow.h"

#include <QLabel>
#include <QStatusBar>

namespace vestra {

void MainWindow::BuildRigPanel()
{
    // Beside the five panels, not among them: their widths stay as they are.
    rigPanel = new QLabel(this);
    rigPanel->setObjectName(QStringLiteral("RigPanel"));
    rigPanel->setAlignment(Qt::AlignCenter);
    rigPanel->setToolTip(QStringLiteral("Rig dial frequency and mode, read through Hamlib"));
    statusBar()->addPermanentWidget(rigPanel);
    rigPanel->hide();
}

void MainWindow::RigReadingChanged()
{
    if (!rigPanel) return;  // a status refresh while the window is being built
    rigPanel->setVisible(terminal.rig.Active());
    rigPanel->setText(RigStatusText(terminal.rig.Reading()));
}

}  // namespace vestra
