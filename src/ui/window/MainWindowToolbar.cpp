/*
 * Builds the toolbar and keeps the toolbar, the menu check marks and the status panels in line
 * with the core. Most buttons write one setting or call the core directly. The receiver, AGC and
 * level buttons go through handlers that also act on the status. StatusChanged copies the core's
 * status model into every control it covers. It then calls SyncCheckMarks for the flags the model
 * does not carry and RigReadingChanged for the rig dial.
 */
#include "ui/controls/Slider.h"
#include "ui/controls/TransmitField.h"
#include "ui/window/MainWindow.h"
#include "ui/window/ProgramCommands.h"
#include "ui/window/ToolbarIcons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace vestra {

namespace {

QToolButton* AddToolButton(QToolBar* bar, const QString& text, const QString& hint, bool checkable)
{
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    // Toolbar buttons never take the keyboard focus, so clicking one leaves typing in the entry
    // line.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(38, 38);
    bar->addWidget(button);
    return button;
}

}  // namespace

void MainWindow::BuildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);

    buttonStartRx = AddToolButton(bar, QStringLiteral("RX"), QStringLiteral("Start/Stop the receiver"), true);
    connect(buttonStartRx, &QToolButton::clicked, this, &MainWindow::ButtonStartRxClick);
    bar->addSeparator();
    QToolButton* preferences = AddToolButton(bar, QStringLiteral("Setup"), QStringLiteral("Preferences"), false);
    connect(preferences, &QToolButton::clicked, this, &MainWindow::MenuPreferencesClick);
    programCommands->AddMixerButtons(bar);
    bar->addSeparator();
    buttonZoom = AddToolButton(bar, QStringLiteral("Zoom"), QStringLiteral("Small / Big letters display"), true);
    // Zoom and DX write their flag straight from the button's new state. StatusChanged later sets
    // their check and enabled state from the status.
    connect(buttonZoom, &QToolButton::clicked, this, [this](bool down) { terminal.settings.BigDisplay = down; });
    buttonDouble = AddToolButton(bar, QStringLiteral("DX"), QStringLiteral("DX mode (sends doubled columns)"), true);
    connect(buttonDouble, &QToolButton::clicked, this, [this](bool down) { terminal.transmitter.DxMode = down; });
    QToolButton* snap =
        AddToolButton(bar, QStringLiteral("Snap"), QStringLiteral("Takes a snapshots of the current display"), false);
    connect(snap, &QToolButton::clicked, this, [this] { terminal.receiver.ButtonSnapClick(); });
    bar->addSeparator();
    buttonLog = AddToolButton(bar, QStringLiteral("Log"), QStringLiteral("Open / close logbook window"), true);
    connect(buttonLog, &QToolButton::clicked, this, &MainWindow::ButtonLogClick);

    // The AGC group is one fixed-width widget on the toolbar, so the level button, the AGC button,
    // the labels and the slider stay together.
    auto* panelAgc = new QWidget(bar);
    panelAgc->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(panelAgc);
    row->setContentsMargins(4, 0, 4, 0);
    // Tight enough that the whole toolbar shows in the window's designed width.
    row->setSpacing(3);
    buttonAgc = new QToolButton(panelAgc);
    buttonAgc->setText(QStringLiteral("AGC"));
    buttonAgc->setCheckable(true);
    buttonAgc->setFocusPolicy(Qt::NoFocus);
    connect(buttonAgc, &QToolButton::clicked, this, &MainWindow::ButtonAgcClick);
    buttonAutoLevel = new QToolButton(panelAgc);
    buttonAutoLevel->setText(QStringLiteral("Level"));
    buttonAutoLevel->setToolTip(
        QStringLiteral("Automatic level: Feld Hell, CW and Duplo Hell are painted as dark as the signal's recent peak "
                       "allows, whatever the input level (off: a fixed scale)"));
    buttonAutoLevel->setCheckable(true);
    buttonAutoLevel->setFocusPolicy(Qt::NoFocus);
    connect(buttonAutoLevel, &QToolButton::clicked, this, [this](bool down) {
        terminal.settings.AutoLevel = down;
        terminal.RefreshStatus();
    });
    sliderAgcRelease = new TSlider(panelAgc);
    sliderAgcRelease->setObjectName(QStringLiteral("SliderAGCRelease"));
    // The slider runs from 1 to 25 in steps of 1, with ticks every 5, and starts at 10. The Fast
    // label sits at the low end and Slow at the high end.
    sliderAgcRelease->setRange(1, 25);
    sliderAgcRelease->setValue(10);
    sliderAgcRelease->setPageStep(1);
    sliderAgcRelease->setTickInterval(5);
    sliderAgcRelease->setFixedWidth(90);
    row->addWidget(buttonAutoLevel);
    row->addWidget(buttonAgc);
    row->addWidget(new QLabel(QStringLiteral("Fast"), panelAgc));
    row->addWidget(sliderAgcRelease);
    row->addWidget(new QLabel(QStringLiteral("Slow"), panelAgc));
    bar->addWidget(panelAgc);
    // This is called last, so every button already exists when icons are assigned.
    ShowToolbarIcons(bar);
}

// Every button named by its text gets its picture; the text stays as the
// button's accessible name, the hint as its tool tip, and the menus keep
// their keys.
void MainWindow::ShowToolbarIcons(QToolBar* bar)
{
    bar->setIconSize(QSize(28, 28));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // findChildren searches recursively, so the buttons inside the AGC group are included.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        const QIcon icon = ToolbarIcon(button->text());
        // A text with no picture leaves that button unchanged.
        if (icon.isNull()) continue;
        button->setIcon(icon);
        button->setAccessibleName(button->text());
        // AGC alone keeps its word visible, beside a smaller 20-pixel icon.
        if (button == buttonAgc) {
            button->setIconSize(QSize(20, 20));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

void MainWindow::ButtonStartRxClick()
{
    if (terminal.sound.ReceiveRunning)
        terminal.sound.StopReceive();
    else
        terminal.sound.StartReceive();
    // The button shows the receiver's state, not the click: a receiver that
    // could not start leaves it up.
    buttonStartRx->setChecked(terminal.Status().startRxDown);
}

void MainWindow::ButtonAgcClick()
{
    // The setting flips instead of following the button's check; StatusChanged sets the check back
    // from the status's agcDown.
    terminal.settings.AGCEnabled = !terminal.settings.AGCEnabled;
    // The release is applied again so the receiver picks up the switch's new state.
    terminal.receiver.ApplyAgcRelease();
    terminal.RefreshStatus();
}

void MainWindow::SliderAgcReleaseChange(int position)
{
    terminal.settings.AGCRelease = position;
    // The focus goes back to the entry line after each slider move, so typing continues there.
    editHell->setFocus();
    terminal.receiver.ApplyAgcRelease();
}

void MainWindow::StatusChanged()
{
    const StatusModel& s = terminal.Status();
    for (int i = 0; i < 5; ++i) {
        // The tool tip repeats the text, so text cut off by a narrow panel can still be read.
        statusPanels[i]->setText(s.panels[i]);
        statusPanels[i]->setToolTip(s.panels[i]);
    }
    transmitStart->setEnabled(s.transmitStartEnabled);
    transmitStop->setEnabled(s.transmitStopEnabled);
    receiveStart->setEnabled(s.receiveStartEnabled);
    receiveStop->setEnabled(s.receiveStopEnabled);
    buttonStartRx->setChecked(s.startRxDown);
    buttonZoom->setChecked(s.zoomDown);
    buttonDouble->setChecked(s.doubleDown);
    buttonLog->setChecked(s.logDown);
    autoSaveBitmaps->setChecked(s.autoSaveChecked);
    pauseMode->setChecked(s.pauseChecked);
    // Only the mode the status names is checked. Modes without a menu item have a null action and
    // are skipped.
    for (int id = 0; id < ModeCount; ++id)
        if (modeActions[id]) modeActions[id]->setChecked(id == s.checkedMode);
    buttonZoom->setEnabled(s.zoomEnabled);
    buttonDouble->setEnabled(s.doubleEnabled);
    buttonAgc->setEnabled(s.agcEnabled);
    buttonAgc->setChecked(s.agcDown);
    buttonAutoLevel->setChecked(s.autoLevelDown);
    afc->setChecked(s.afcChecked);
    inputLevel->setText(s.inputLevel);
    // Setting a style sheet polishes the label again, even the same sheet.
    const QString levelStyle = s.inputClipping ? QStringLiteral("color: white; background: #c00000;") : QString();
    // The sheets are compared first, so an unchanged state does not repolish the label on each
    // refresh. Clipping turns it white on red; otherwise the sheet is cleared.
    if (inputLevel->styleSheet() != levelStyle) inputLevel->setStyleSheet(levelStyle);
    editHell->SetUpperCase(s.upperCase);
    // These run last, so the flags outside the status model and the rig dial are redrawn on every
    // status change.
    SyncCheckMarks();
    RigReadingChanged();
}

// Check marks that mirror core flags of their own rather than the status.
void MainWindow::SyncCheckMarks()
{
    constexpr MsSpeed speeds[] = {MsSpeed::Disabled, MsSpeed::Eighth, MsSpeed::X5, MsSpeed::X9, MsSpeed::X10};
    // This list must keep the meteor scatter menu's order, because index i checks
    // meteorScatterActions[i]. Exactly one item is checked whenever MeteorScatter holds one of the
    // five speeds.
    for (int i = 0; i < 5; ++i) meteorScatterActions[i]->setChecked(terminal.modes.MeteorScatter == speeds[i]);
    satelliteMode->setChecked(terminal.modes.SatelliteMode);
    slowFeld->setChecked(terminal.modes.SlowFeldReceiver);
    slantCorrection->setChecked(terminal.modes.SlantCorrectionMode);
}

}  // namespace vestra
