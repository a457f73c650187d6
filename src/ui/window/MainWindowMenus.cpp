/*
 * Builds the menu bar and handles the menu commands that need more than one call into the core.
 * Each menu is built by its own method in bar order. Many items keep their QAction in a window
 * field, so StatusChanged and SyncCheckMarks can later set their enabled and checked states from
 * the core. Checkable items that toggle a core mode call SyncCheckMarks after the core call, so
 * the check shown is the core's flag and not Qt's own toggle. The slant correction item, its
 * dialog and SlantDialogClosed together keep the mode and the dialog's visibility in step.
 */
#include "core/text/TextEncoding.h"
#include "ui/dialogs/LoadFontDialog.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/dialogs/SlantDialog.h"
#include "ui/window/MainWindow.h"
#include "ui/window/ProgramCommands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>

namespace vestra {

// Menus hold only the commands that work in this program; the ones that
// would lead to parts not present are left out rather than shown dead.
void MainWindow::BuildMenus()
{
    BuildFileMenu();
    BuildModeMenu();
    BuildTransmitMenu();
    BuildReceiveMenu();
    BuildMacroMenu();
    BuildToolsMenu();
    // programCommands must already exist, since the File and Tools menus use it as well as the
    // Help menu.
    programCommands->AddHelpMenu(menuBar());
}

void MainWindow::BuildFileMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Load font..."), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                    &MainWindow::MenuLoadfontClick);
    file->addAction(QStringLiteral("Load &palette..."), QKeySequence(Qt::CTRL | Qt::Key_L), this,
                    &MainWindow::MenuLoadPaletteClick);
    file->addAction(QStringLiteral("&Preferences..."), QKeySequence(Qt::CTRL | Qt::Key_P), this,
                    &MainWindow::MenuPreferencesClick);
    programCommands->AddFileItems(file);
    file->addSeparator();
    // Exit closes the window as its title bar would, so closeEvent runs.
    file->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
}

void MainWindow::BuildModeMenu()
{
    QMenu* mode = menuBar()->addMenu(QStringLiteral("&Mode"));
    // The Hell modes first, CW last; Hell 80 has no function key left.
    constexpr int MenuOrder[] = {ModeFeld,  ModePsk105, ModePsk245, ModeFsk105, ModeFsk245,
                                 ModeDuplo, ModeCmt,    ModeHell80, ModeCw};
    // The loop runs in menu order but files each action under its mode id, so modeActions stays
    // indexed by id, with nulls for modes left out.
    for (const int id : MenuOrder) {
        QAction* action = mode->addAction(QString::fromLatin1(ModeTable[id].menuCaption));
        action->setCheckable(true);
        // Each listed mode before CW gets the function key F1 plus its id, so a mode with id 2
        // gets F3; CW gets none.
        if (id < ModeCw) action->setShortcut(QKeySequence(Qt::Key_F1 + id));
        // No check mark is set here; StatusChanged checks the action of the mode the status
        // reports.
        connect(action, &QAction::triggered, this, [this, id] { terminal.modes.SwitchMode(id); });
        modeActions[id] = action;
    }
}

void MainWindow::BuildTransmitMenu()
{
    QMenu* transmit = menuBar()->addMenu(QStringLiteral("&Transmit"));
    transmitStart = transmit->addAction(QStringLiteral("&Start"), this, [this] { terminal.sound.StartTransmit(); });
    // Hidden but kept, because StatusChanged still enables and disables it.
    transmitStart->setVisible(false);
    transmitStop = transmit->addAction(QStringLiteral("St&op"), QKeySequence(Qt::CTRL | Qt::Key_X), this,
                                       [this] { terminal.sound.StopTransmit(); });
    transmit->addAction(QStringLiteral("Clear TX buffer"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                        [this] { terminal.transmitter.ClearTxBuffer(); });
    transmit->addAction(QStringLiteral("Send File..."), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                        &MainWindow::MenuSendFileClick);
    transmit->addSeparator();
    transmit->addAction(QStringLiteral("Send CQ call"), QKeySequence(Qt::Key_F9), this,
                        [this] { terminal.transmitter.SendString("$CQ", true); });
    transmit->addAction(QStringLiteral("Send tune signal"), QKeySequence(Qt::Key_F8), this,
                        [this] { terminal.transmitter.SendString("$TUNE", false); });
    transmit->addAction(QStringLiteral("Send CW ID"), QKeySequence(Qt::Key_F10), this,
                        [this] { terminal.transmitter.SendString("$CWID", true); });
    transmit->addAction(QStringLiteral("Send pre/postamble phrase"), QKeySequence(Qt::Key_F12), this, [this] {
        // The postamble is sent while a transmission is running and the preamble otherwise, each
        // passed through ToCp1252 first.
        const Settings& s = terminal.settings;
        terminal.transmitter.SendString(ToCp1252(terminal.sound.TransmitRunning ? s.Postamble : s.Preamble), true);
    });
    transmit->addSeparator();
    satelliteMode = transmit->addAction(QStringLiteral("Satellite mode"), this, [this] {
        terminal.modes.MenuSatelliteModeClick();
        // The action has already toggled itself on trigger; this sets it back to the core's flag,
        // which may differ.
        SyncCheckMarks();
    });
    satelliteMode->setCheckable(true);

    QMenu* meteor = transmit->addMenu(QStringLiteral("&Meteorscatter mode"));
    // These entries must stay in the same order as the speeds list in SyncCheckMarks, because both
    // match items to meteorScatterActions by position.
    const struct {
        const char* caption;
        MsSpeed speed;
    } speeds[] = {{"&Disabled", MsSpeed::Disabled},
                  {"&1/8X speed (Feld Hell)", MsSpeed::Eighth},
                  {"&5X speed (Feld Hell)", MsSpeed::X5},
                  {"&9X speed (Feld Hell)", MsSpeed::X9},
                  {"1&0X speed (4FSK-Duplo)", MsSpeed::X10}};
    for (int i = 0; i < 5; ++i) {
        // A hidden separator sits before the 10X item, so no stray line shows while that item is
        // hidden too.
        if (speeds[i].speed == MsSpeed::X10) meteor->addSeparator()->setVisible(false);
        const MsSpeed speed = speeds[i].speed;
        QAction* action = meteor->addAction(QString::fromLatin1(speeds[i].caption), this, [this, speed] {
            terminal.modes.SelectMeteorScatter(speed);
            SyncCheckMarks();
        });
        action->setCheckable(true);
        meteorScatterActions[i] = action;
    }
    // 10X exists but is not offered.
    meteorScatterActions[4]->setVisible(false);
}

void MainWindow::BuildReceiveMenu()
{
    QMenu* receive = menuBar()->addMenu(QStringLiteral("&Receive"));
    receiveStart = receive->addAction(QStringLiteral("&Start"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                                      [this] { terminal.sound.StartReceive(); });
    receiveStop = receive->addAction(QStringLiteral("St&op"), this, [this] { terminal.sound.StopReceive(); });
    receive->addSeparator();
    receive->addAction(QStringLiteral("Tune to biggest signal"), QKeySequence(Qt::SHIFT | Qt::Key_F12), this,
                       [this] { terminal.modes.TuneToBiggestSignal(); });
    // The lambda takes the new checked state from triggered, so the core gets what the check
    // shows, and the status is then refreshed.
    afc = receive->addAction(QStringLiteral("&Automatic frequency control"), this, [this](bool on) {
        terminal.modes.SetAfc(on);
        terminal.RefreshStatus();
    });
    afc->setCheckable(true);
}

void MainWindow::BuildMacroMenu()
{
    QMenu* macro = menuBar()->addMenu(QStringLiteral("M&acro"));
    for (int i = 0; i < 12; ++i) {
        // Menu items are numbered from 1 while the arrays start at 0: index 0 is Button 1 on
        // Ctrl+F1, and index 11 is Button 12 on Ctrl+F12.
        const int button = i + 1;
        macroActions[i] =
            macro->addAction(QStringLiteral("Button %1").arg(button), QKeySequence(Qt::CTRL | (Qt::Key_F1 + i)), this,
                             [this, button] { SendMacroButton(button); });
        // A hidden menu item takes no keys; a button with a text but no label
        // is still sent with its Ctrl+F key through this window-wide twin.
        unlabelledMacroKeys[i] = new QAction(this);
        // The twin starts with no key. Once it is given one, the key fires anywhere in the window,
        // because the action is added to the window itself and not to a menu.
        unlabelledMacroKeys[i]->setShortcutContext(Qt::WindowShortcut);
        connect(unlabelledMacroKeys[i], &QAction::triggered, this, [this, button] { SendMacroButton(button); });
        addAction(unlabelledMacroKeys[i]);
    }
}

void MainWindow::BuildToolsMenu()
{
    QMenu* tools = menuBar()->addMenu(QStringLiteral("T&ools"));
    // Pause mode is toggled in the core, and its check comes back through pauseChecked in
    // StatusChanged.
    pauseMode = tools->addAction(QStringLiteral("&Pause mode"), this, [this] { terminal.MenuPauseModeClick(); });
    pauseMode->setCheckable(true);
    autoSaveBitmaps = tools->addAction(QStringLiteral("Auto &save bitmap snapshots"), this,
                                       [this](bool checked) { terminal.settings.AutoSaveBitmap = checked; });
    autoSaveBitmaps->setCheckable(true);
    tools->addAction(QStringLiteral("Logbook window"), QKeySequence(Qt::Key_F11), this,
                     &MainWindow::ButtonOtherCallClick);
    tools->addSeparator();
    // The calculator dialog is created inside this call, so it exists before its item can be
    // clicked.
    AddActualFrequencyItem(tools);
    slantCorrection =
        tools->addAction(QStringLiteral("&Slant correction mode"), this, &MainWindow::MenuSlantCorrectionClick);
    slantCorrection->setCheckable(true);
    slowFeld = tools->addAction(QStringLiteral("Slow&Feld beacon receiver"), this, [this] {
        terminal.modes.MenuSlowFeldClick();
        SyncCheckMarks();
    });
    slowFeld->setCheckable(true);
    programCommands->AddToolsItems(tools);
    AddFmShiftAndWhoIsItems(tools);
}

void MainWindow::MenuLoadfontClick()
{
    Settings& s = terminal.settings;
    // The dialog opens on the current font settings and colour; Cancel changes nothing.
    LoadFontDialog dialog({s.FontName, s.FontSize, s.FontBold, terminal.transmitter.chain.FontColour}, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const FontChoice choice = dialog.Choice();
    s.FontName = choice.name;
    s.FontSize = choice.size;
    s.FontBold = choice.bold;
    s.FontCharset = 0;                                      // Latin (ANSI) faces only
    terminal.transmitter.chain.FontColour = choice.colour;  // not kept in the settings
    ApplyTransmitFont();
    terminal.RefreshStatus();
}

void MainWindow::MenuLoadPaletteClick()
{
    // This is set on first use only and nothing here changes it afterwards, so later dialogs start
    // in this folder, not where the last palette came from.
    if (paletteFolder.isEmpty()) paletteFolder = terminal.ProgramFolder + QStringLiteral("Palettes");
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load palette"), paletteFolder,
                                                      QStringLiteral("Palette file (*.pal)"));
    // An empty path means the dialog was cancelled, and the stored palette stays as it was.
    if (path.isEmpty()) return;
    terminal.settings.Palette = path;
    terminal.receiver.LoadPalette(path);
}

void MainWindow::MenuPreferencesClick()
{
    RunPreferencesDialog(terminal, this);
    slantDialog->SetFactor(terminal.settings.SlantCorrection);  // the dialog shows the factor in force
}

void MainWindow::MenuSendFileClick()
{
    QString preset = terminal.settings.SendFileFolder;
    // Stored folders may use backslashes, which are turned into slashes before the dialog opens
    // there. The error text turns them back into the platform's separators.
    preset.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Send File"), preset);
    if (name.isEmpty()) return;
    if (!terminal.transmitter.SendFile(name))
        terminal.Operator().ShowMessage(QStringLiteral("Cannot read the file ") + QDir::toNativeSeparators(name) +
                                            QStringLiteral("; nothing was queued."),
                                        QStringLiteral("Send File"), MessageIcon::Error);
}

// Entering shows the dialog; leaving closes it, and the dialog's closing
// leaves the mode, however it was closed.
void MainWindow::MenuSlantCorrectionClick()
{
    // To enter the mode, the core turns it on, the check follows and the dialog appears.
    if (!terminal.modes.SlantCorrectionMode) {
        terminal.modes.MenuSlantCorrectionClick();
        SyncCheckMarks();
        slantDialog->show();
        return;
    }
    // To leave it, a visible dialog is closed and its closing leaves the mode. A dialog that is
    // already hidden sends no close, so the mode is left directly.
    if (slantDialog->isVisible())
        slantDialog->close();
    else
        SlantDialogClosed();
}

void MainWindow::MeasureSlant()
{
    // An empty result means too little text to measure; the factor shown then stays unchanged.
    if (const std::optional<int> factor = terminal.receiver.MeasureSlant()) {
        slantDialog->SetFactor(*factor);
        return;
    }
    terminal.Operator().ShowMessage(
        QStringLiteral("Too little Feld Hell text has been received to measure the slant. Receive about 20 seconds "
                       "of text, then try again."),
        QStringLiteral("Slant correction"), MessageIcon::Information);
}

void MainWindow::SlantDialogClosed()
{
    // This is guarded because the core call toggles: a second call after the mode was left would
    // turn it on again.
    if (terminal.modes.SlantCorrectionMode) terminal.modes.MenuSlantCorrectionClick();
    SyncCheckMarks();
}

}  // namespace vestra
