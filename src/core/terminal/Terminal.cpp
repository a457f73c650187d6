#include "core/terminal/Terminal.h"

#include <QDir>

#include <algorithm>

namespace vestra {

namespace {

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
    : streaming(*this, ports.capture, ports.playback),
      ptt(*this, ports.pttLines),
      op(ports.op ? ports.op : &silentOperator),
      clock(ports.clock ? ports.clock : &systemClock),
      view(ports.view ? ports.view : &silentView)
{
    RegisterSettings(options, settings);
    transmit.playbackVolume = &streaming;
    rig.onFailure = [this](const QString& reason) {
        op->ShowMessage(QStringLiteral("Cannot reach the rig through Hamlib: ") + reason, QStringLiteral("Hamlib"),
                        MessageIcon::Error);
    };
    rig.onReading = [this] { view->RigReadingChanged(); };
}

Terminal::~Terminal() = default;

void Terminal::SetProgramFolder(const QString& folder)
{
    ProgramFolder = QDir::fromNativeSeparators(folder);
    if (!ProgramFolder.endsWith(QLatin1Char('/')))
        ProgramFolder += QLatin1Char('/');
    SettingsFileName = ProgramFolder + QStringLiteral("vestra.ini");
    UserFolder = ProgramFolder;
}

void Terminal::SetUserFolders(const QString& settingsFolder, const QString& userFolder)
{
    SettingsFileName = settingsFolder + QStringLiteral("vestra.ini");
    UserFolder = userFolder;
}

void Terminal::LoadSettings()
{
    options.FileName = SettingsFileName;
    QStringList problems = options.Load();
    problems += NormaliseLoadedSettings(settings);
    for (const QString& problem : std::as_const(problems))
        op->ShowMessage(problem, QStringLiteral("Settings"), MessageIcon::Warning);
}

bool Terminal::SaveSettings()
{
    options.FileName = SettingsFileName;
    QString error;
    if (options.Save(&error))
        return true;
    op->ShowMessage(QStringLiteral("Cannot save the settings file %1: %2").arg(SettingsFileName, error),
                    QStringLiteral("Settings"), MessageIcon::Error);
    return false;
}

void Terminal::StartUp()
{
    LoadSettings();
    LoadReceiveFilters();
    ResizeWaterfallAnalyzer();
    ApplyAgcRelease();
    ApplySlantSetting();
    LoadPalette(settings.Palette);
    SetupPtt();
    SetEditFreqText(FormatFrequency(settings.Frequency));
    StartReceive();
    RefreshStatus();
}

void Terminal::CloseStreams()
{
    if (ReceiveRunning)
        StopReceive();
    if (TransmitRunning)
        StopTransmit();
}

void Terminal::Shutdown()
{
    SaveSettings();
    ptt.ClosePort();
    ptt.CloseKeyingProgram();
}

void Terminal::ApplySlantSetting()
{
    settings.SlantCorrection = std::clamp(settings.SlantCorrection, -MaxSlantCorrection, MaxSlantCorrection);
    // What was received under another factor would mislead the next measurement.
    receive.Slant.Clear();
    const int n = settings.SlantCorrection;
    if (n == 0) {
        SlantActive = false;
        return;
    }
    SlantActive = true;
    SlantInterval = n < 0 ? -n : n;
    SlantSkip = n > 0;
    SlantCounter = 0;
}

QString FormatFrequency(float f) { return QString::number(static_cast<double>(f), 'g', 15); }

}  // namespace vestra
