#pragma once

#include "core/keying/SerialLines.h"

#include <QString>
#include <QTimer>

namespace vestra {

class HamlibRig;
class OperatorInterface;
struct Settings;

// Transmitter keying: none, the DTR and RTS lines of a serial port, the
// companion program that owns the radio interface, or a rig through Hamlib.
class Ptt {
public:
    // Null lines stand for a machine without serial ports. "COMn" links are
    // looked for in userFolder.
    Ptt(const Settings& settings, HamlibRig& rig, OperatorInterface& op, const QString& userFolder, SerialLines* lines);
    Ptt(const Ptt&) = delete;
    Ptt& operator=(const Ptt&) = delete;

    // Keying route: 0 none, 1..4 COM1..COM4, 5 companion program, 6 Hamlib.
    int PttPort = 0;
    static constexpr int HamlibPort = 6;

    void SetPort(int n);
    void OpenPort();
    void ClosePort();
    void KeyOn();
    void KeyOff();
    void LaunchKeyingProgram();
    void CloseKeyingProgram();

    // The device "COMn" stands for: the link of that name in the program
    // folder when there is one, else /dev/ttyS(n-1).
    QString DevicePath(int n) const;
    bool Keyed() const { return keyed; }

private:
    bool SerialRoute() const { return PttPort >= 1 && PttPort <= 4; }
    bool CompanionRoute() const { return PttPort == 5; }
    bool HamlibRoute() const { return PttPort == HamlibPort; }
    QString PortName() const { return QStringLiteral("COM%1").arg(PttPort); }
    void DriveLines(bool high);

    // While keyed through the companion, the key request is repeated once a
    // second: a lease that runs out if we hang or die.
    static constexpr int LeaseMs = 1000;
    void RenewLease();

    const Settings& settings;
    HamlibRig& rig;
    OperatorInterface& op;
    const QString& userFolder;
    QTimer lease;
    NoSerialLines noLines;
    SerialLines* lines;
    bool portOpen = false;
    bool keyed = false;
    bool refusalReported = false;
};

}  // namespace vestra
