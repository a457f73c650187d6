#pragma once

#include "core/terminal/Clock.h"
#include "ui/window/MessageBoxOperator.h"
#include "core/terminal/Terminal.h"
#include "core/terminal/ViewInterface.h"
#include "core/audio/PortAudioDevice.h"
#include "core/keying/QtSerialLines.h"
#include "ui/views/FrameClock.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace vestra {

class ActualFrequencyDialog;
class ImageView;
class MacroButtonPanel;
class ProgramCommands;
class SlantDialog;
class TFormLog;
class TSlider;
class TransmitField;

// The main window: owns the core object and translates between the
// controls and it.
class MainWindow : public QMainWindow, public ViewInterface {
    Q_OBJECT
public:
    // The real sound card and serial ports.
    explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);
    // The given ports; missing operator and clock ports are the window's own
    // message boxes and the system clock, a missing device is none at all.
    // The window is always the view.
    MainWindow(const QString& programFolder, const TerminalPorts& ports, QWidget* parent = nullptr);
    ~MainWindow() override;

    Terminal& Core() { return terminal; }

    // ViewInterface
    void StatusChanged() override;
    void HellImageChanged() override;
    void WaterfallImageChanged() override;
    void TransmitBufferChanged() override;
    void FrequencyTextChanged() override;
    void FocusTransmitField() override;
    void Beep() override;
    void LayoutMacroButtons() override;
    void RigReadingChanged() override;

    void ApplyTransmitFont();

    // The controls, for the few callers that drive the window directly.
    TransmitField* EditHell() const { return editHell; }
    QLineEdit* EditFreq() const { return editFreq; }
    MacroButtonPanel* PanelButtons() const { return panelButtons; }
    TSlider* SliderAgcRelease() const { return sliderAgcRelease; }
    QToolButton* ButtonAgc() const { return buttonAgc; }
    SlantDialog* Slant() const { return slantDialog; }
    // Indexed by mode id; null for a mode without a menu item (MS-Duplo).
    const std::array<QAction*, ModeCount>& ModeActions() const { return modeActions; }
    const std::array<QAction*, 12>& MacroActions() const { return macroActions; }
    const std::array<QLabel*, 5>& StatusPanels() const { return statusPanels; }
    QLabel* InputLevel() const { return inputLevel; }
    QLabel* RigPanel() const { return rigPanel; }
    ProgramCommands* Programs() const { return programCommands; }
    TFormLog* FormLog() const { return formLog; }
    QWidget* PanelLog() const { return panelLog; }

    // The log panel: shown or hidden, with LogState following.
    void ButtonLogClick();
    // F11: shows the log panel if hidden, then moves the focus between the
    // entry line and the log's call field.
    void ButtonOtherCallClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The real sound card and serial ports, when the window uses them.
    struct OwnDevices {
        PortAudioDevice capture{PortAudioDevice::Direction::Capture};
        PortAudioDevice playback{PortAudioDevice::Direction::Playback};
        QtSerialLines pttLines;
    };
    MainWindow(const QString& programFolder, std::unique_ptr<OwnDevices> devices, const TerminalPorts& ports,
               QWidget* parent);
    TerminalPorts CompletePorts(TerminalPorts ports);
    void BuildCentralArea();
    void BuildBottomStrip(QWidget* parent);
    void ConnectImages();
    void BuildMenus();
    void BuildFileMenu();
    void BuildModeMenu();
    void BuildTransmitMenu();
    void BuildReceiveMenu();
    void BuildMacroMenu();
    void BuildToolsMenu();
    void BuildToolbar();
    void ShowToolbarIcons(QToolBar* bar);
    void BuildStatusBar();
    void BuildRigPanel();
    void BuildLogPanel(QWidget* picture);
    void PlaceLogPanel();
    void StartLogWindow();
    void ApplyStartGeometry();
    void StoreGeometry();
    void SyncCheckMarks();

    // Menu and button handlers
    void MenuLoadfontClick();
    void MenuLoadPaletteClick();
    void MenuPreferencesClick();
    void MenuSendFileClick();
    void MenuSlantCorrectionClick();
    void SlantDialogClosed();
    void MeasureSlant();
    void ButtonStartRxClick();
    void ButtonAgcClick();
    void SliderAgcReleaseChange(int position);
    void SendMacroButton(int button);
    void DefineMacroButton(int button);

    // Frequency tools and callbook lookup of the Tools menu
    void AddActualFrequencyItem(QMenu* tools);
    void AddFmShiftAndWhoIsItems(QMenu* tools);
    void MenuActualFrequencyClick();
    void MenuFmShiftTesterClick();
    void MenuWhoIsClick();

    MessageBoxOperator messageBoxes;
    SystemClock systemClock;
    std::unique_ptr<OwnDevices> ownDevices;
    Terminal terminal;

    ImageView* hellView = nullptr;
    ImageView* waterfallView = nullptr;
    FrameClock frames;  // the receive strip and the waterfall repaint together
    TransmitField* editHell = nullptr;
    MacroButtonPanel* panelButtons = nullptr;
    QLineEdit* editFreq = nullptr;
    std::array<QLabel*, 5> statusPanels{};
    QLabel* rigPanel = nullptr;  // the rig's dial while keying through Hamlib
    SlantDialog* slantDialog = nullptr;
    ProgramCommands* programCommands = nullptr;
    ActualFrequencyDialog* actualFrequencyDialog = nullptr;
    QWidget* panelLog = nullptr;
    TFormLog* formLog = nullptr;
    QString paletteFolder;

    QToolButton* buttonStartRx = nullptr;
    QToolButton* buttonZoom = nullptr;
    QToolButton* buttonDouble = nullptr;
    QToolButton* buttonLog = nullptr;
    QToolButton* buttonAgc = nullptr;
    QToolButton* buttonAutoLevel = nullptr;
    QLabel* inputLevel = nullptr;
    TSlider* sliderAgcRelease = nullptr;

    QAction* transmitStart = nullptr;
    QAction* transmitStop = nullptr;
    QAction* receiveStart = nullptr;
    QAction* receiveStop = nullptr;
    QAction* satelliteMode = nullptr;
    QAction* pauseMode = nullptr;
    QAction* autoSaveBitmaps = nullptr;
    QAction* slantCorrection = nullptr;
    QAction* slowFeld = nullptr;
    QAction* afc = nullptr;
    std::array<QAction*, ModeCount> modeActions{};
    std::array<QAction*, 5> meteorScatterActions{};
    std::array<QAction*, 12> macroActions{};
    std::array<QAction*, 12> unlabelledMacroKeys{};
};

}  // namespace vestra
