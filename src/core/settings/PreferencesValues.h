#pragma once

#include "core/settings/Settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vestra {

class Terminal;

// The preferences as their controls hold them: the integer boxes keep the
// text the operator typed, choices are item indices.
struct PreferencesValues {
    // "General"
    QString callSign;
    int waterfall = 0;  // 0 Logarithmic, 1 Linear, 2 Disabled
    int computerSpeed = 0;
    QString idleCharacter;
    QString minBuffer;
    QString lineWrapping;
    QString centerFreq;
    QString slantCorrection;
    bool slowType = false;
    bool forceUppercase = false;
    bool utcTimeLog = false;
    // "PTT"
    int pttPort = 0;  // 0 None, 1..4 COM1..COM4, 5 external program, 6 Hamlib
    bool beepPtt = false;
    QString branokProgram;
    bool loadBranok = false;
    bool closeBranok = false;
    QString hamlibModel;
    QString hamlibPort;
    QString hamlibSpeed;
    int inSoundCard = 0;  // -1: no item selected
    int outSoundCard = 0;
    // "Modes"
    int pskSmooth = 10;
    QString cwSpeedWpm;
    // "Tools"
    QString logProgram;
    QString mixerProgram;
    QString psk31Program;
    QString mt63Program;
    QString streamProgram;
    QString cqString;
    QString preamble;
    QString postamble;
    // "Logging"
    bool udpAdifEnabled = false;
    QString udpAdifHost;
    QString udpAdifPort;
    bool wsjtxLogEnabled = false;
    QString wsjtxLogHost;
    QString wsjtxLogPort;

    bool operator==(const PreferencesValues&) const = default;
};

// What the dialog offers besides the values: the sound devices in
// device-index order and the device each COM item opens.
struct PreferencesChoices {
    QStringList captureDevices;
    QStringList playbackDevices;
    std::array<QString, 4> comDevices;  // COM1..COM4
};

// The boxes read as whole numbers, in the order they are applied.
enum class IntegerBox {
    MinBuffer,
    CenterFreq,
    CWSpeedWPM,
    IdleCharacter,
    SlantCorrection,
    LineWrapping,
    HamlibModel,
    HamlibSpeed,
    UdpAdifPort,
    WsjtxLogPort
};
inline constexpr int IntegerBoxCount = 10;

// Each integer box: where the values keep its text, the setting it goes to,
// and the range it takes.
struct IntegerBoxInfo {
    QString PreferencesValues::*text;
    int Settings::*setting;
    int low;
    int high;
};
const IntegerBoxInfo& IntegerBoxOf(IntegerBox box);

PreferencesValues ReadPreferences(const Terminal& terminal);
PreferencesChoices ReadPreferenceChoices(Terminal& terminal);

// The framework's strict text-to-integer conversion: optional blanks in
// front, a sign, decimal digits (or hex after "$" or "0x"), nothing after.
std::optional<int> StrictInteger(const QString& text);

// The first integer box, in apply order, whose text is not a whole number
// or lies outside the box's range.
std::optional<IntegerBox> FirstInvalidInteger(const PreferencesValues& values);
QString IntegerBoxText(const PreferencesValues& values, IntegerBox box);
// What is wrong with that box, as the operator is told.
QString IntegerBoxProblem(const PreferencesValues& values, IntegerBox box);

// Applies the values in the fixed order and re-runs what depends on them.
// The integer boxes are checked first: with a bad one the operator is told
// and nothing at all changes (false).
bool ApplyPreferences(Terminal& terminal, const PreferencesValues& values);

}  // namespace vestra
