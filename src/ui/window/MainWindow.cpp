/*
 * The main window is built around its Terminal member. It supplies the terminal's ports (message
 * boxes, clock, optionally its own devices, and itself as the view). It builds the menus, toolbar,
 * the splitter holding the Hell picture and the waterfall, the entry line, the macro and frequency
 * strip, the status bar and the rig panel. The constructor sets the folders and starts the
 * terminal before moving stored settings into widgets, and it connects those widgets only
 * afterwards so their initial values do not echo back. Picture changes from the terminal are
 * painted through the FrameClock. On destruction, geometry is stored before the terminal shuts
 * down.
 */
#include "ui/window/MainWindow.h"

#include "core/settings/ProgramFolders.h"
#include "core/text/TextEncoding.h"
#include "ui/controls/MacroButtonPanel.h"
#include "ui/controls/Slider.h"
#include "ui/controls/TransmitField.h"
#include "ui/controls/UpDown.h"
#include "ui/dialogs/DefineButtonDialog.h"
#include "ui/dialogs/SlantDialog.h"
#include "ui/views/ImageView.h"
#include "ui/window/ProgramCommands.h"
#include "ui/window/StatusPanelWidths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <numeric>

namespace vestra {

namespace {

// The window's designed place and client size.
constexpr int DesignedLeft = 100;
constexpr int DesignedTop = 100;
constexpr int DesignedWidth = 623;
constexpr int DesignedHeight = 399;
constexpr int WaterfallWidth = 125;
constexpr int BottomStripHeight = 69;
constexpr int FrequencyPanelWidth = 167;

}  // namespace

// This overload uses the window's own capture, playback and PTT devices with otherwise empty
// ports.
MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : MainWindow(programFolder, std::make_unique<OwnDevices>(), TerminalPorts{}, parent)
{
}

// With no own devices, CompletePorts keeps the caller's capture, playback and PTT ports.
MainWindow::MainWindow(const QString& programFolder, const TerminalPorts& ports, QWidget* parent)
    : MainWindow(programFolder, nullptr, ports, parent)
{
}

MainWindow::MainWindow(const QString& programFolder, std::unique_ptr<OwnDevices> devices, const TerminalPorts& ports,
                       QWidget* parent)
    : QMainWindow(parent), messageBoxes(this), ownDevices(std::move(devices)), terminal(CompletePorts(ports))
{
    setWindowTitle(QStringLiteral("VESTRA Hellschreiber"));
    programCommands = new ProgramCommands(this, terminal);
    BuildMenus();
    BuildToolbar();
    BuildCentralArea();
    BuildStatusBar();
    BuildRigPanel();
    ConnectImages();
    slantDialog = new SlantDialog(this);

    const ProgramFolders folders = LocateProgramFolders(programFolder);
    terminal.SetProgramFolder(folders.data);
    terminal.SetUserFolders(folders.settings, folders.user);
    // The Hell picture starts at the designed area beside the waterfall, 623 - 125 = 498 by 399,
    // until the view's first Resized arrives.
    terminal.receiver.StartHellImage(DesignedWidth - WaterfallWidth, DesignedHeight);
    terminal.StartUp();
    StartLogWindow();
    // The slider keeps its own range: a stored release outside it becomes
    // the nearer end, as the slider's change handler reports.
    sliderAgcRelease->setValue(terminal.settings.AGCRelease);
    if (terminal.settings.AGCRelease != sliderAgcRelease->value()) SliderAgcReleaseChange(sliderAgcRelease->value());
    connect(sliderAgcRelease, &QSlider::valueChanged, this, &MainWindow::SliderAgcReleaseChange);
    ApplyTransmitFont();
    // The factor is set before FactorChanged is connected, so showing the stored value does not
    // write it back.
    slantDialog->SetFactor(terminal.settings.SlantCorrection);
    connect(slantDialog, &SlantDialog::FactorChanged, this, [this](int factor) {
        terminal.settings.SlantCorrection = factor;
        terminal.receiver.ApplySlantSetting();
    });
    connect(slantDialog, &SlantDialog::Closed, this, &MainWindow::SlantDialogClosed);
    connect(slantDialog, &SlantDialog::MeasureRequested, this, &MainWindow::MeasureSlant);
    // The macro buttons are laid out after StartUp, which is when their labels are available in
    // the settings.
    LayoutMacroButtons();
    ApplyStartGeometry();
    terminal.modes.SwitchMode(ModeFeld);
    editHell->setFocus();  // typing goes to the entry line from the start
}

MainWindow::~MainWindow()
{
    StoreGeometry();
    terminal.Shutdown();
}

TerminalPorts MainWindow::CompletePorts(TerminalPorts ports)
{
    // Only a missing operator or clock is filled in. Own devices always replace the caller's
    // capture, playback and PTT lines, and the view is always this window.
    if (!ports.op) ports.op = &messageBoxes;
    if (!ports.clock) ports.clock = &systemClock;
    if (ownDevices) {
        ports.capture = &ownDevices->capture;
        ports.playback = &ownDevices->playback;
        ports.pttLines = &ownDevices->pttLines;
    }
    ports.view = this;
    return ports;
}

void MainWindow::BuildCentralArea()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    // These sources are read on every paint and every frame, so each call sees the current ring
    // and changes.
    hellView = new ImageView([this] { return terminal.receiver.chain.display.Ring(); },
                             [this] { return terminal.receiver.chain.display.TakeChanges(); }, splitter);
    waterfallView = new ImageView([this] { return terminal.receiver.chain.waterfall.Ring(); },
                                  [this] { return terminal.receiver.chain.waterfall.TakeChanges(); }, splitter);
    // With collapsing switched off, the 20 px minimum keeps both pictures visible whatever the
    // splitter position.
    hellView->setMinimumWidth(20);
    waterfallView->setMinimumWidth(20);
    BuildLogPanel(hellView);
    splitter->addWidget(hellView);
    splitter->addWidget(waterfallView);
    // Only the Hell picture grows with the window; the waterfall keeps its width. Its start width
    // is 623 - 125 - 5 (the handle) = 493.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({DesignedWidth - WaterfallWidth - 5, WaterfallWidth});
    column->addWidget(splitter, 1);

    editHell = new TransmitField(terminal, central);
    column->addWidget(editHell);

    auto* bottom = new QWidget(central);
    bottom->setFixedHeight(BottomStripHeight);
    BuildBottomStrip(bottom);
    column->addWidget(bottom);
    setCentralWidget(central);
}

void MainWindow::BuildBottomStrip(QWidget* strip)
{
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panelButtons = new MacroButtonPanel(strip);
    // The 1 px minimum lets the macro panel shrink freely before the fixed-width frequency panel
    // does.
    panelButtons->setMinimumWidth(1);
    row->addWidget(panelButtons, 1);
    connect(panelButtons, &MacroButtonPanel::Resized, this, &MainWindow::LayoutMacroButtons);
    connect(panelButtons, &MacroButtonPanel::Send, this, &MainWindow::SendMacroButton);
    connect(panelButtons, &MacroButtonPanel::Define, this, &MainWindow::DefineMacroButton);
    connect(panelButtons->CqButton(), &QPushButton::clicked, this,
            [this] { terminal.transmitter.SendString("$CQ", true); });

    auto* panel2 = new QWidget(strip);
    panel2->setFixedWidth(FrequencyPanelWidth);
    auto* grid = new QGridLayout(panel2);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    auto* buttonTune = new QPushButton(QStringLiteral("Tune signal"), panel2);
    buttonTune->setToolTip(QStringLiteral("Send carrier for RF output tuning"));
    auto* buttonImd = new QPushButton(QStringLiteral("IMD signal"), panel2);
    buttonImd->setToolTip(QStringLiteral("Send signal for IMD checking"));
    // Clicking these buttons leaves the keyboard focus in the entry line.
    for (QPushButton* button : {buttonTune, buttonImd}) button->setFocusPolicy(Qt::NoFocus);
    connect(buttonTune, &QPushButton::clicked, this, [this] { terminal.transmitter.SendString("$TUNE", false); });
    connect(buttonImd, &QPushButton::clicked, this, [this] { terminal.transmitter.SendString("$IMD", true); });

    editFreq = new QLineEdit(panel2);
    editFreq->setObjectName(QStringLiteral("EditFreq"));
    editFreq->setFixedWidth(50);
    QPalette black = editFreq->palette();
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Text, Qt::yellow);
    editFreq->setPalette(black);
    // textEdited fires only for the operator's edits, not for setText. FrequencyTextChanged's
    // update therefore does not loop back into modes.
    connect(editFreq, &QLineEdit::textEdited, this,
            [this](const QString& text) { terminal.modes.SetEditFreqText(text); });
    auto* upDown = new UpDown(editFreq, 200, 2600, 1, panel2);

    grid->addWidget(buttonTune, 0, 0);
    grid->addWidget(buttonImd, 0, 1);
    auto* frequencyRow = new QHBoxLayout;
    frequencyRow->setSpacing(1);
    frequencyRow->addWidget(editFreq);
    frequencyRow->addWidget(upDown);
    frequencyRow->addWidget(new QLabel(QStringLiteral("Frequency Hz"), panel2), 1);
    grid->addLayout(frequencyRow, 1, 0, 1, 2);
    row->addWidget(panel2);
}

void MainWindow::ConnectImages()
{
    // The pictures take their panels' sizes without being redrawn.
    connect(hellView, &ImageView::Resized, this, [this](QSize size) {
        terminal.receiver.SetHellImageSize(size.width(), size.height());
        PlaceLogPanel();
    });
    connect(waterfallView, &ImageView::Resized, this,
            [this](QSize size) { terminal.receiver.SetWaterfallImageSize(size.width(), size.height()); });
    // A left click tunes to the clicked height in the waterfall; a right click returns to the
    // center frequency. Other buttons do nothing.
    connect(waterfallView, &ImageView::Pressed, this, [this](Qt::MouseButton button, QPoint position) {
        if (button == Qt::LeftButton)
            terminal.modes.TuneByPosition(position.y());
        else if (button == Qt::RightButton)
            terminal.modes.TuneToCenterFrequency();
    });
}

void MainWindow::BuildStatusBar()
{
    // A slightly smaller face lets the clock ("Sun 13 Dec - 05:38:33 UTC")
    // fit its 145 px.
    QFont small = statusBar()->font();
    // The status bar font is 85 % of its normal size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    statusBar()->setFont(small);
    // The widths are measured with the smaller font and the current locale, so the texts fit as
    // they will be drawn.
    const std::array<int, 5> widths = StatusPanelWidths(QFontMetrics(small), QLocale());
    for (int i = 0; i < 5; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setAlignment(Qt::AlignCenter);
        // Fixed widths: a longer text is cut at its panel's edge (the tool
        // tip holds it whole) and never pushes its neighbours; the last
        // panel also takes what room is left.
        // A fixed height as well: a label of fixed size takes a new text
        // (the clock, every second) without laying the whole window out again.
        if (i < 4)
            statusPanels[i]->setFixedSize(widths[i], QFontMetrics(small).height());
        else
            statusPanels[i]->setMinimumWidth(widths[i]);
        // Ignored lets the fifth panel shrink below its minimum when the window is narrow, instead
        // of widening the window.
        statusPanels[i]->setSizePolicy(i < 4 ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Preferred);
        statusBar()->addWidget(statusPanels[i], i == 4 ? 1 : 0);
    }
    inputLevel = new QLabel(this);
    inputLevel->setObjectName(QStringLiteral("InputLevel"));
    inputLevel->setAlignment(Qt::AlignCenter);
    // Beside the described panels, not among them: in a narrow window it
    // gives way first.
    inputLevel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    inputLevel->setMaximumWidth(110);
    inputLevel->setToolTip(QStringLiteral("Peak of the sound card input over the last second; red when it clips"));
    statusBar()->addPermanentWidget(inputLevel);
    // The window gets no narrower than the panels with their gaps and the
    // size grip, so none is drawn over another.
    constexpr int gapsAndGrip = 60;
    // The minimum width is the five panel widths added to a start value of 60.
    setMinimumWidth(std::accumulate(widths.begin(), widths.end(), gapsAndGrip));
}

void MainWindow::ApplyStartGeometry()
{
    Settings& s = terminal.settings;
    // Zero fields are replaced by design values only for a normal window. A maximized window keeps
    // its zeros so the test below can see them.
    if (!s.WindowMaximized) {
        if (s.WindowTop == 0) s.WindowTop = DesignedTop;
        if (s.WindowLeft == 0) s.WindowLeft = DesignedLeft;
        if (s.WindowWidth == 0) s.WindowWidth = DesignedWidth;
        if (s.WindowHeight == 0) s.WindowHeight = DesignedHeight;
    }
    // A maximized window without a stored normal geometry returns to its
    // designed place and size when the operator un-maximizes it.
    const bool stored = s.WindowTop != 0 || s.WindowLeft != 0 || s.WindowWidth > 0 || s.WindowHeight > 0;
    move(stored ? QPoint(s.WindowLeft, s.WindowTop) : QPoint(DesignedLeft, DesignedTop));
    resize(s.WindowWidth > 0 ? s.WindowWidth : DesignedWidth, s.WindowHeight > 0 ? s.WindowHeight : DesignedHeight);
    if (s.WindowMaximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::StoreGeometry()
{
    Settings& s = terminal.settings;
    s.WindowMaximized = isMaximized();
    if (s.WindowMaximized) return;  // a maximized window keeps the last normal geometry in the file
    s.WindowTop = y();
    s.WindowLeft = x();
    s.WindowWidth = width();
    s.WindowHeight = height();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The slant dialog is hidden explicitly because it is a separate tool window that would
    // otherwise stay on screen.
    terminal.CloseStreams();
    slantDialog->hide();
    event->accept();
}

void MainWindow::LayoutMacroButtons()
{
    const std::array<QString, 12>& labels = terminal.settings.ButtonLabel;
    panelButtons->Layout(labels);
    for (int i = 0; i < 12; ++i) {
        macroActions[i]->setText(labels[i]);
        macroActions[i]->setVisible(!labels[i].isEmpty());
        // The key lives on exactly one of the two, so it is never ambiguous.
        const bool unlabelled = labels[i].isEmpty() && !terminal.settings.ButtonText[i].isEmpty();
        unlabelledMacroKeys[i]->setShortcut(unlabelled ? macroActions[i]->shortcut() : QKeySequence());
    }
}

void MainWindow::ApplyTransmitFont()
{
    const Settings& s = terminal.settings;
    QFont font = editHell->font();
    font.setBold(s.FontBold);
    font.setFamily(s.FontName);
    // A size of zero or less keeps the entry line's current point size.
    if (s.FontSize > 0) font.setPointSize(s.FontSize);
    editHell->setFont(font);
    editHell->SetTransmitFont({s.FontName, s.FontSize, s.FontBold, terminal.transmitter.chain.FontColour});
}

void MainWindow::SendMacroButton(int button)
{
    // Buttons are numbered from 1, so button 1 sends ButtonText[0]. The text is converted to
    // Windows-1252 before it is sent.
    terminal.transmitter.SendString(ToCp1252(terminal.settings.ButtonText[button - 1]), true);
}

void MainWindow::DefineMacroButton(int button)
{
    RunDefineButtonDialog(terminal, button, this);
}

void MainWindow::HellImageChanged()
{
    // Nothing is painted here; the view joins the FrameClock's next frame.
    frames.Changed(*hellView);
}

void MainWindow::WaterfallImageChanged()
{
    frames.Changed(*waterfallView);
}

void MainWindow::TransmitBufferChanged()
{
    editHell->ShowBuffer();
}

void MainWindow::FrequencyTextChanged()
{
    // Setting only a differing text keeps the cursor in place while the operator types a value
    // that modes already holds.
    if (editFreq->text() != terminal.modes.EditFreq) editFreq->setText(terminal.modes.EditFreq);
}

void MainWindow::FocusTransmitField()
{
    editHell->setFocus();
}

void MainWindow::Beep()
{
    QApplication::beep();
}

}  // namespace vestra
