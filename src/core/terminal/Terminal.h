#pragma once

#include "core/aids/CurrentQso.h"
#include "core/aids/NetworkLoggers.h"
#include "core/audio/SoundCard.h"
#include "core/keying/HamlibRig.h"
#include "core/keying/Ptt.h"
#include "core/modes/OperatingModes.h"
#include "core/rx/Receiver.h"
#include "core/settings/Options.h"
#include "core/settings/Settings.h"
#include "core/terminal/Clock.h"
#include "core/terminal/OperatorInterface.h"
#include "core/terminal/StatusModel.h"
#include "core/terminal/ViewInterface.h"
#include "core/tx/Transmitter.h"

#include <QString>

namespace vestra {

// The outside world as the core reaches it. Missing ports are replaced by
// silent stand-ins, so a headless user gives only what it needs.
struct TerminalPorts {
    OperatorInterface* op = nullptr;
    const Clock* clock = nullptr;
    ViewInterface* view = nullptr;
    WaveDevice* capture = nullptr;    // null: no sound card
    WaveDevice* playback = nullptr;   // null: no sound card
    SerialLines* pttLines = nullptr;  // null: no serial ports
};

// The terminal: the settings and the subsystems that share them, wired to
// the ports and to each other. No widgets: the window translates between its
// controls and this. Each subsystem carries its own operations.
class Terminal {
public:
    explicit Terminal(const TerminalPorts& ports = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

private:
    // The ports come first: every subsystem below holds on to them.
    OperatorInterface* op;
    const Clock* clock;
    ViewInterface* view;

public:
    // ---- Program folder and settings file
    QString ProgramFolder;  // folder of the executable, with a trailing "/"; the data
    QString UserFolder;     // the operator's files (log, snapshots); ProgramFolder unless set
    QString SettingsFileName;
    Settings settings;
    void SetProgramFolder(const QString& folder);
    // An installed copy: settings and the operator's files in folders of their own.
    void SetUserFolders(const QString& settingsFolder, const QString& userFolder);
    void LoadSettings();  // register, load, bring into range, report problems
    bool SaveSettings();  // the only write of the file; reports a failure
    const TOptions& Options() const { return options; }

    // ---- The subsystems
    OperatingModes modes;  // operating mode, pixel timing, tuning
    Receiver receiver;     // audio to the strip and the waterfall
    HamlibRig rig;         // PTT route 6, and the dial read-out while it is chosen
    Ptt ptt;
    Transmitter transmitter;        // the entry line to audio
    SoundCard sound;                // capture, playback and the turnaround
    CurrentQso qso;                 // the log fields
    NetworkLoggers networkLoggers;  // logged records over UDP

    // Start-up after the program folder is set, up to the status refresh
    // (the window adds its own steps around it).
    void StartUp();
    // FormClose: stop both directions.
    void CloseStreams();
    // Shutdown after the window stored its geometry: save, release the keying.
    void Shutdown();
    void SetupPtt();  // start-up: SetPort, LaunchKeyingProgram, OpenPort
    void MenuPauseModeClick();

    // ---- Status
    void RefreshStatus();
    const StatusModel& Status() const { return status; }

    // ---- Ports
    OperatorInterface& Operator() { return *op; }
    const Clock& Time() const { return *clock; }
    ViewInterface& View() { return *view; }

private:
    TOptions options;
    StatusModel status;
};

}  // namespace vestra
