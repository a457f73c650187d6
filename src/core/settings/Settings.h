#pragma once

#include "core/settings/Options.h"

#include <QString>

#include <array>

namespace vestra {

// The operator's preferences, bound one by one to the keys of the settings
// file. Every part of the program works on these variables directly; the
// file is read once at start and written once at exit.
struct Settings {
    bool BigDisplay = true;
    bool FFTEnabled = true;
    bool FFTLog = true;
    int FFTSize = 512;
    int FFTInterval = 512;
    int CenterFreq = 1300;
    float Frequency = 1300;
    bool ForceUppercase = true;
    bool AutoSaveBitmap = false;
    bool PauseMode = false;
    QString CallSign = QStringLiteral("<NOCALL>");
    QString Palette = QStringLiteral("none");
    bool AGCEnabled = false;
    int AGCRelease = 28;
    int IdleCharacter = 95;
    QString SendFileFolder = QStringLiteral("c:\\windows\\desktop");
    int ComputerSpeed = 0;
    int BlockLenMultipler = 3;
    bool SlowType = true;
    int SlantCorrection = 0;
    int LineWrapping = 14;
    int MinBuffer = 4;
    bool LogState = false;
    bool UTCTimeLog = false;
    QString LogProgram;
    QString MixerProgram = QStringLiteral("SNDVOL32");
    QString PSK31Program;
    QString MT63Program;
    QString StreamProgram;
    int PTTPort = 0;
    bool BeepPTT = false;
    int InSoundCard = 0;
    int OutSoundCard = 0;
    QString BRANOKProgram;
    bool LoadBRANOK = false;
    bool CloseBRANOK = false;
    int WindowTop = 0;
    int WindowLeft = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    bool WindowMaximized = true;
    QString FontName = QStringLiteral("FELDNARR");
    int FontSize = 11;
    bool FontBold = false;
    int FontCharset = 0;
    int CWSpeedWPM = 22;
    int ScopeLow = 100;
    int ScopeHigh = 3000;
    int ScopeSpeed = 4;
    int PSKSmooth = 10;
    std::array<QString, 12> ButtonLabel;  // Button1Label .. Button12Label
    std::array<QString, 12> ButtonText;   // Button1Text .. Button12Text
    QString CQString = QStringLiteral("CQ CQ CQ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ PSE KKK");
    QString Preamble = QStringLiteral("RRR RRR $OTHER DE $QRZ =");
    QString Postamble = QStringLiteral("= $OTHER DE $QRZ PSE KN");
    // Keys added after the original 77, appended so older files load as before.
    bool AutoLevel = true;  // the strip's level follows the received signal
    bool AFC = false;       // the tuning follows the received signal
    int HamlibModel = 2;  // PTT route "Hamlib": rig model, 2 = a running rigctld
    QString HamlibPort = QStringLiteral("localhost:4532");
    int HamlibSpeed = 0;          // serial speed in baud, 0 = the model's default
    bool UdpAdifEnabled = false;  // each logged record as plain ADIF over UDP
    QString UdpAdifHost = QStringLiteral("127.0.0.1");
    int UdpAdifPort = 2333;
    bool WsjtxLogEnabled = false;  // each logged record as a "Logged ADIF" datagram
    QString WsjtxLogHost = QStringLiteral("127.0.0.1");
    int WsjtxLogPort = 2237;
};

// The slant correction factor's range, the slant dialog's own: beyond it a
// sample is dropped or repeated too rarely to matter.
constexpr int MaxSlantCorrection = 5000;

// Registers the settings with the store, in file order: the original 77,
// then the keys added since.
void RegisterSettings(TOptions& options, Settings& settings);

// Values the rest of the program cannot work with are brought into range
// after loading; returns the problems to tell the operator about.
QStringList NormaliseLoadedSettings(Settings& settings);

// CW speed in words per minute as the generator takes it: 1 to 200. Slower
// than 1 makes no audio at all, faster than 200 no readable Morse.
inline int ClampCwSpeed(int wpm)
{
    return wpm < 1 ? 1 : wpm > 200 ? 200 : wpm;
}

}  // namespace vestra
