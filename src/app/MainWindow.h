/*
 * Declares the main window, which owns the terminal together with the dialog, clock, audio and
 * serial-line objects it hands to the terminal, and implements ViewInterface so the terminal can
 * report status and picture changes.
 */
#pragma once

#include "app/Clock.h"
#include "app/MessageBoxOperator.h"
#include "app/Terminal.h"
#include "app/ViewInterface.h"
#include "audio/PortAudioDevice.h"
#include "audio/QtSerialLines.h"

#include <QMainWindow>

#include <array>

class QLabel;

namespace vestra {

class ImageView;

// The main window: owns the core object and translates between the
// controls and it.
class MainWindow : public QMainWindow, public ViewInterface {
    Q_OBJECT
public:
    explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    Terminal& Core() { return terminal; }

    // ViewInterface
    void StatusChanged() override;
    void HellImageChanged() override;
    void WaterfallImageChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectImages();
    void BuildMenus();
    void BuildStatusBar();
    void ApplyStartGeometry();
    void StoreGeometry();

    MessageBoxOperator messageBoxes;
    SystemClock systemClock;
    PortAudioDevice captureDevice{PortAudioDevice::Direction::Capture};
    PortAudioDevice playbackDevice{PortAudioDevice::Direction::Playback};
    QtSerialLines pttLines;
    // Declared after the objects whose addresses it receives, so those are built before it and
    // destroyed after it.
    Terminal terminal;
    ImageView* hellView = nullptr;
    ImageView* waterfallView = nullptr;
    std::array<QLabel*, 5> statusPanels{};
};

}  // namespace vestra
