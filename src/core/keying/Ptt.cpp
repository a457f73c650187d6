#include "core/keying/Ptt.h"

#include "core/terminal/Terminal.h"
#include "core/aids/CommandLine.h"
#include "core/keying/CompanionBus.h"

#include <QFileInfo>
#include <QProcess>

namespace vestra {

namespace {

const QString KeyingMessage = QStringLiteral("RIDEVEFUNC");
const QString PortCaption = QStringLiteral("COM Port");

RigConfig HamlibConfig(const Settings& s)
{
    return {s.HamlibModel, s.HamlibPort, s.HamlibSpeed};
}

}  // namespace

Ptt::Ptt(Terminal& terminal, SerialLines* lines) : terminal(terminal), lines(lines ? lines : &noLines)
{
    lease.setInterval(LeaseMs);
    QObject::connect(&lease, &QTimer::timeout, [this] { RenewLease(); });
}

void Ptt::SetPort(int n)
{
    ClosePort();
    if (CompanionRoute() && n != PttPort) ReleaseCompanionBusName();
    PttPort = n;
}

void Ptt::RenewLease()
{
    if (CompanionRoute() && keyed)
        SendCompanionSignal(KeyingMessage, 0, 1);
    else
        lease.stop();
}

QString Ptt::DevicePath(int n) const
{
    const QString link = terminal.UserFolder + QStringLiteral("COM%1").arg(n);
    const QFileInfo info(link);
    if (info.isSymLink() || info.exists()) return link;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void Ptt::OpenPort()
{
    // The companion channel is a signal on the session bus; the name we own
    // there lets the companion see us go.
    if (CompanionRoute()) ClaimCompanionBusName();
    if (HamlibRoute()) terminal.rig.Open(HamlibConfig(terminal.settings));
    if (!SerialRoute()) return;
    if (portOpen) {
        DriveLines(false);
        lines->Close();
        portOpen = false;
    }
    keyed = false;
    refusalReported = false;
    if (!lines->Open(DevicePath(PttPort))) {
        terminal.Operator().ShowMessage(QStringLiteral("Cannot open ") + PortName(), PortCaption, MessageIcon::Error);
        return;
    }
    portOpen = true;
    DriveLines(false);
}

void Ptt::ClosePort()
{
    // Never leave the radio keyed behind a port or a program we let go of.
    if (keyed) KeyOff();
    if (HamlibRoute()) terminal.rig.Close();
    if (SerialRoute() && portOpen) {
        lines->Close();
        portOpen = false;
    }
}

void Ptt::KeyOn()
{
    if (CompanionRoute()) {
        SendCompanionSignal(KeyingMessage, 0, 1);
        keyed = true;
        lease.start();
    } else if (HamlibRoute()) {
        terminal.rig.SetPtt(true);
        keyed = true;
    } else if (SerialRoute() && portOpen) {
        DriveLines(true);
        keyed = true;
    }
}

void Ptt::KeyOff()
{
    lease.stop();
    if (CompanionRoute())
        SendCompanionSignal(KeyingMessage, 0, 0);
    else if (HamlibRoute())
        terminal.rig.SetPtt(false);
    else if (SerialRoute() && portOpen)
        DriveLines(false);
    keyed = false;
}

void Ptt::DriveLines(bool high)
{
    if (lines->SetLines(high, high) || refusalReported) return;
    refusalReported = true;
    terminal.Operator().ShowMessage(
        QStringLiteral("%1 does not accept DTR and RTS control: the transmitter cannot be keyed through it")
            .arg(PortName()),
        PortCaption, MessageIcon::Error);
}

void Ptt::LaunchKeyingProgram()
{
    if (!CompanionRoute() || !terminal.settings.LoadBRANOK) return;
    QStringList words = SplitCommandLine(terminal.settings.BRANOKProgram);
    if (words.isEmpty()) return;
    const QString program = words.takeFirst();
    if (!QProcess::startDetached(program, words))
        terminal.Operator().ShowMessage(QStringLiteral("Cannot start ") + terminal.settings.BRANOKProgram,
                                        QStringLiteral("RIDEVE / LOGGER"), MessageIcon::Error);
}

void Ptt::CloseKeyingProgram()
{
    if (CompanionRoute() && terminal.settings.CloseBRANOK) SendCompanionSignal(KeyingMessage, 1, 0);
}

}  // namespace vestra
