/*
 * Builds the main window around the terminal core: a File menu, five status panels, and the Hell
 * picture stretching beside a 125-pixel waterfall, with both views asking the terminal for its
 * current image on each paint. Panel resizes and waterfall clicks go to the terminal, which calls
 * back through the ViewInterface methods to refresh texts and repaint. The window's geometry comes
 * from the settings after start-up and is written back before shutdown.
 */
#include "app/MainWindow.h"

#include "app/ImageView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace vestra {

namespace {

// The window's designed place and client size.
constexpr int DesignedLeft = 100;
constexpr int DesignedTop = 100;
constexpr int DesignedWidth = 623;
constexpr int DesignedHeight = 399;

}  // namespace

MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      messageBoxes(this),
      terminal(TerminalPorts{&messageBoxes, &systemClock, this, &captureDevice, &playbackDevice, &pttLines})
{
    setWindowTitle(QStringLiteral("VESTRA Hellschreiber"));
    BuildMenus();
    BuildStatusBar();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    hellView = new ImageView([this]() -> const QImage& { return terminal.HellImage(); }, central);
    waterfallView = new ImageView([this]() -> const QImage& { return terminal.WaterfallImage(); }, central);
    waterfallView->setFixedWidth(125);
    layout->addWidget(hellView, 1);
    layout->addWidget(waterfallView);
    setCentralWidget(central);
    ConnectImages();

    terminal.SetProgramFolder(programFolder);
    // Sized to the designed client area minus the waterfall's fixed width: 623 - 125 = 498 by 399
    // pixels.
    terminal.StartHellImage(DesignedWidth - 125, DesignedHeight);
    terminal.StartUp();
    ApplyStartGeometry();
    terminal.SwitchMode(ModeFeld);
}

MainWindow::~MainWindow()
{
    // Written into the settings before Shutdown, so the values are in place when the terminal
    // shuts down.
    StoreGeometry();
    terminal.Shutdown();
}

void MainWindow::ConnectImages()
{
    // The pictures take their panels' sizes without being redrawn.
    connect(hellView, &ImageView::Resized, this,
            [this](QSize size) { terminal.SetHellImageSize(size.width(), size.height()); });
    connect(waterfallView, &ImageView::Resized, this,
            [this](QSize size) { terminal.SetWaterfallImageSize(size.width(), size.height()); });
    connect(waterfallView, &ImageView::Pressed, this, [this](Qt::MouseButton button, QPoint position) {
        // Left click tunes to the clicked row, right click returns to the centre frequency, and
        // other buttons do nothing.
        if (button == Qt::LeftButton)
            terminal.TuneByPosition(position.y());
        else if (button == Qt::RightButton)
            terminal.TuneToCenterFrequency();
    });
}

void MainWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
}

void MainWindow::BuildStatusBar()
{
    constexpr std::array<int, 5> widths = {70, 130, 145, 145, 50};
    for (int i = 0; i < 5; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setAlignment(Qt::AlignCenter);
        statusPanels[i]->setMinimumWidth(widths[i]);
        // Only the last panel gets stretch factor 1, so it takes whatever width the other four
        // leave.
        statusBar()->addWidget(statusPanels[i], i == 4 ? 1 : 0);
    }
}

void MainWindow::ApplyStartGeometry()
{
    Settings& s = terminal.settings;
    // A zero setting counts as unset and takes the designed value, so a fresh file gives 623 by
    // 399 at 100,100. A maximized window skips this step, and resize then falls back to the
    // designed size for any non-positive width or height.
    if (!s.WindowMaximized) {
        if (s.WindowTop == 0) s.WindowTop = DesignedTop;
        if (s.WindowLeft == 0) s.WindowLeft = DesignedLeft;
        if (s.WindowWidth == 0) s.WindowWidth = DesignedWidth;
        if (s.WindowHeight == 0) s.WindowHeight = DesignedHeight;
    }
    move(s.WindowLeft, s.WindowTop);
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
    terminal.CloseStreams();
    event->accept();
}

void MainWindow::StatusChanged()
{
    const StatusModel& status = terminal.Status();
    for (int i = 0; i < 5; ++i) statusPanels[i]->setText(status.panels[i]);
}

void MainWindow::HellImageChanged()
{
    hellView->update();
}

void MainWindow::WaterfallImageChanged()
{
    waterfallView->update();
}

}  // namespace vestra
