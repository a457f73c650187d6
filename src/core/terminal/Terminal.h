#pragma once

#include "core/terminal/Clock.h"
#include "core/modes/ModeTable.h"
#include "core/terminal/OperatorInterface.h"
#include "core/settings/Options.h"
#include "core/settings/Settings.h"
#include "core/terminal/StatusModel.h"
#include "core/terminal/ViewInterface.h"
#include "core/aids/NetworkLoggers.h"
#include "core/keying/HamlibRig.h"
#include "core/keying/Ptt.h"
#include "core/audio/Streaming.h"
#include "core/rx/ReceiveChain.h"
#include "core/tx/TransmitChain.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vestra {

// The outside world as the core reaches it. Missing ports are replaced by
// silent stand-ins, so a headless user gives only what it needs.
struct TerminalPorts {
    OperatorInterface* op = nullptr;
    const Clock* clock = nullptr;
    ViewInterface* view = nullptr;
    WaveDevice* capture = nullptr;   // null: no sound card
    WaveDevice* playback = nullptr;  // null: no sound card
    SerialLines* pttLines = nullptr;  // null: no serial ports
};

// The terminal's shared state and its operations. No widgets: the window
// translates between its controls and this.
class Terminal {
public:
    explicit Terminal(const TerminalPorts& ports = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // ---- Program folder and settings file
    QString ProgramFolder;  // folder of the executable, with a trailing "/"; the data
    QString UserFolder;     // the operator's files (log, snapshots); ProgramFolder unless set
    QString SettingsFileName;
    Settings settings;
    void SetProgramFolder(const QString& folder);
    // An installed copy: settings and the operator's files in folders of their own.
    void SetUserFolders(const QString& settingsFolder, const QString& userFolder);
    void LoadSettings();   // register, load, bring into range, report problems
    bool SaveSettings();   // the only write of the file; reports a failure
    const TOptions& Options() const { return options; }

    // Start-up after the program folder is set, up to the status refresh
    // (the window adds its own steps around it).
    void StartUp();
    // FormClose: stop both directions.
    void CloseStreams();
    // Shutdown after the window stored its geometry: save, release the keying.
    void Shutdown();

    // ---- Operating modes
    int OperatingMode = ModeFeld;
    int SamplesPerPixel = 45;
    int RowsPerColumn = 14;
    bool SatelliteMode = false;
    float SpectrumUpperMarker = 0;
    float SpectrumLowerMarker = 0;
    MsSpeed MeteorScatter = MsSpeed::Disabled;
    bool SlowFeldReceiver = false;     // check mark of the SlowFeld item
    bool SlantCorrectionMode = false;  // check mark of the slant item
    QString EditFreq;                  // text of the frequency box

    void SwitchMode(int id);
    void SetTuning(float f);
    void EditFreqChange();
    void SetEditFreqText(const QString& text);  // writes the box, which retunes
    void SetPskSmoothing();
    void LoadReceiveFilters();
    void SelectMeteorScatter(MsSpeed speed);
    void MenuSlowFeldClick();
    void MenuSatelliteModeClick();
    // Enters or leaves slant-correction mode (one column per second, red
    // palette); the window shows or closes its dialog after the check mark.
    void MenuSlantCorrectionClick();

    // ---- Status and applied settings
    void RefreshStatus();
    const StatusModel& Status() const { return status; }
    void ApplyAgcRelease();
    void ApplySlantSetting();
    bool SlantActive = false;
    int SlantInterval = 0;
    bool SlantSkip = false;
    int SlantCounter = 0;

    // ---- Receive chain
    ReceiveChain receive;
    void ProcessAudioBlock(const uint8_t* bytes, int count, bool fromCapture);
    void ResizeWaterfallAnalyzer();
    void LoadPalette(const QString& path);
    const QImage& HellImage() const;
    const QImage& WaterfallImage() const;
    // Window resize: the pictures take the panel sizes without being redrawn.
    // The first sizing at start-up also restarts the snapshot countdown.
    void SetHellImageSize(int width, int height);
    void StartHellImage(int width, int height);
    void SetWaterfallImageSize(int width, int height);
    void PaintPixel(int v);
    void PaintPixelPair(int a, int b);
    void PaintCmtColumn();
    void CheckAutoSnapshot(int rows);
    bool TakeSnapshot();
    void ButtonSnapClick();  // asks first
    // Frequency box from the waterfall: a click at row y, the strongest
    // signal, or CenterFreq (right button).
    void TuneByPosition(int y);
    void TuneToBiggestSignal();
    void TuneToCenterFrequency();
    // Automatic frequency control (setting AFC): switching it, (re)starting
    // it after the operator tuned, and one step of it from the demodulator.
    void SetAfc(bool on);
    void StartAfc();
    void AfcStep();
    // Measures the slant of the Feld Hell text received lately and applies
    // the factor that straightens it; nothing (and the factor kept) when
    // there is too little text to tell.
    std::optional<int> MeasureSlant();

    // ---- Transmit chain
    QByteArray TransmitBuffer;  // the entry line, Windows-1252 bytes
    int TransmitCaret = 0;
    bool BulkSend = false;
    bool SlowTypeColumn = false;
    bool DxMode = false;
    QString OtherCall, OtherName, OtherQth, RstReceived, RstSent;
    NetworkLoggers networkLoggers{*this};  // logged records over UDP
    TransmitChain transmit;
    int NextTransmitChar();
    void EditHellKeyPress(char& key);
    void SendString(const QByteArray& text, bool append);
    void ClearTxBuffer();
    // Takes the next character and synthesises its buffer; false when there
    // is nothing to send.
    bool ProduceTransmitBuffer(std::vector<uint8_t>& samples);
    // Nothing left to send and only the last buffer queued: end the
    // transmission (turnaround to receive, pause marker).
    void EndOfTransmission();
    void FillPlaybackBuffer();
    // The entry line's text setter: upper case while ForceUppercase is on,
    // caret at the end.
    void SetTransmitBuffer(const QByteArray& text);
    // A key typed into the entry line: EditHellKeyPress, then the key (if
    // any is left) goes in at the caret.
    void TypeTransmitKey(char key);
    // "Send File...": the file's lines, each after a space, appended; false
    // (nothing queued) when the file cannot be read.
    bool SendFile(const QString& fileName);
    void MenuPauseModeClick();

    // ---- Sound card streaming and keying
    bool ReceiveRunning = false;
    bool ReceiveStopping = false;
    bool TransmitRunning = false;
    bool TransmitStopping = false;
    bool SwitchPending = false;
    int CaptureBuffersQueued = 0;
    int PlaybackBuffersQueued = 0;
    Streaming streaming;
    HamlibRig rig;  // PTT route 6, and the dial read-out while it is chosen
    Ptt ptt;
    void StartReceive();
    void StopReceive();
    void StartTransmit();
    void StopTransmit();
    void QueueCaptureBuffer();
    QString ListCaptureDevices();   // one name and CR LF per device
    QString ListPlaybackDevices();  // one name and CR LF per device
    void SetupPtt();  // start-up: SetPort, LaunchKeyingProgram, OpenPort
    // The six device notifications, and a device failing while open.
    void CaptureOpened();
    void CaptureBufferFilled(WaveBufferPtr buffer);
    void CaptureClosed();
    void PlaybackOpened();
    void PlaybackBufferDone(WaveBufferPtr buffer);
    void PlaybackClosed();
    void AudioDeviceFailed(bool capture, const QString& detail);
    // Lets the key go now, before anything is shown or waited for; the
    // device closes after.
    void ReleaseTransmitter();
    // A refused or unreleasable buffer: release, then turn round to receive.
    void EndTransmissionOnFault();
    // Playback open and no buffer back within the bound: release the key,
    // drop the device and report once.
    void CheckTransmitWatchdog();

    // ---- Ports
    OperatorInterface& Operator() { return *op; }
    const Clock& Time() const { return *clock; }
    ViewInterface& View() { return *view; }

private:
    void SetMarkers(float f);
    void ToggleSpecialFeldTiming(bool& checked, Palette& backup, int rows, int samplesPerPixel, int red, int green,
                                 int blue);

    OperatorInterface* op;
    const Clock* clock;
    ViewInterface* view;
    TOptions options;
    StatusModel status;
};

// The framework's floating-to-text conversion of the frequency box.
QString FormatFrequency(float f);

}  // namespace vestra
