/*
 * Builds the terminal core: the constructor fills missing ports with file-level silent defaults,
 * hands the ports to the subsystems and links them through callbacks, so mode switches, the
 * receiver's per-second tick and sound state changes all refresh the status. The window then
 * drives the lifecycle: folders, StartUp, CloseStreams, Shutdown.
 */
#include "core/terminal/Terminal.h"

#include "core/tx/Macros.h"

#include <QDir>

namespace vestra {

namespace {

// With no operator port, messages vanish and every yes/no question is answered No; the inherited
// AskYesNoCancel turns that into Answer::No too.
class SilentOperator : public OperatorInterface {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    bool AskYesNo(const QString&, const QString&) override { return false; }
};

SilentOperator silentOperator;
SystemClock systemClock;
ViewInterface silentView;

}  // namespace

Terminal::Terminal(const TerminalPorts& ports)
    : op(ports.op ? ports.op : &silentOperator),
      clock(ports.clock ? ports.clock : &systemClock),
      view(ports.view ? ports.view : &silentView),
      modes(settings, receiver, *view),
      receiver(settings, modes, ProgramFolder, UserFolder, *view, *op, *clock),
      ptt(settings, rig, *op, UserFolder, ports.pttLines),
      transmitter(settings, modes, receiver.slant, sound, *view),
      sound(settings, receiver, transmitter, ptt, *view, *op, ports.capture, ports.playback),
      networkLoggers(settings, *clock, *op)
{
    RegisterSettings(options, settings);
    modes.onModeSwitched = [this] { RefreshStatus(); };
    receiver.onSecond = [this] { RefreshStatus(); };
    receiver.onFollow = [this](float f) { modes.FollowFrequency(f); };
    sound.onStateChanged = [this] { RefreshStatus(); };
    transmitter.expandMacro = [this](const QByteArray& token) { return ExpandMacroToken(*this, token); };
    transmitter.chain.playbackVolume = &sound.streaming;
    // A rig failure reaches the operator as an error box; with the silent operator it is dropped.
    rig.onFailure = [this](const QString& reason) {
        op->ShowMessage(QStringLiteral("Cannot reach the rig through Hamlib: ") + reason, QStringLiteral("Hamlib"),
                        MessageIcon::Error);
    };
    rig.onReading = [this] { view->RigReadingChanged(); };
}

Terminal::~Terminal() = default;

void Terminal::SetProgramFolder(const QString& folder)
{
    // Separators become "/" and one trailing "/" is ensured, e.g. "C:\Vestra" gives "C:/Vestra/"
    // and "C:/Vestra/vestra.ini"; UserFolder is reset, so SetUserFolders must follow this call.
    ProgramFolder = QDir::fromNativeSeparators(folder);
    if (!ProgramFolder.endsWith(QLatin1Char('/'))) ProgramFolder += QLatin1Char('/');
    SettingsFileName = ProgramFolder + QStringLiteral("vestra.ini");
    UserFolder = ProgramFolder;
}

void Terminal::SetUserFolders(const QString& settingsFolder, const QString& userFolder)
{
    // settingsFolder is joined directly to the file name, so it must already end in "/".
    SettingsFileName = settingsFolder + QStringLiteral("vestra.ini");
    UserFolder = userFolder;
}

void Terminal::LoadSettings()
{
    options.FileName = SettingsFileName;
    QStringList problems = options.Load();
    problems += NormaliseLoadedSettings(settings);
    // Every problem from loading and from bringing values into range becomes its own warning, in
    // order.
    for (const QString& problem : std::as_const(problems))
        op->ShowMessage(problem, QStringLiteral("Settings"), MessageIcon::Warning);
}

bool Terminal::SaveSettings()
{
    options.FileName = SettingsFileName;
    QString error;
    // Success is silent; only a failure reaches the operator, with the file name and the reason.
    if (options.Save(&error)) return true;
    op->ShowMessage(QStringLiteral("Cannot save the settings file %1: %2").arg(SettingsFileName, error),
                    QStringLiteral("Settings"), MessageIcon::Error);
    return false;
}

void Terminal::StartUp()
{
    // Settings load first because later steps read them (palette, PTT port, frequency); receive
    // starts only after PTT is set up, and the status refresh comes last.
    LoadSettings();
    receiver.LoadReceiveFilters();
    receiver.ResizeWaterfallAnalyzer();
    receiver.ApplyAgcRelease();
    receiver.ApplySlantSetting();
    receiver.LoadPalette(settings.Palette);
    SetupPtt();
    modes.SetEditFreqText(FormatFrequency(settings.Frequency));
    sound.StartReceive();
    RefreshStatus();
}

void Terminal::CloseStreams()
{
    if (sound.ReceiveRunning) sound.StopReceive();
    if (sound.TransmitRunning) sound.StopTransmit();
}

void Terminal::Shutdown()
{
    // The save comes before the keying is released, and a failed save is reported without stopping
    // the release.
    SaveSettings();
    ptt.ClosePort();
    ptt.CloseKeyingProgram();
}

void Terminal::SetupPtt()
{
    ptt.SetPort(settings.PTTPort);
    ptt.LaunchKeyingProgram();
    ptt.OpenPort();
}

void Terminal::MenuPauseModeClick()
{
    settings.PauseMode = !settings.PauseMode;
    RefreshStatus();
}

}  // namespace vestra
