/*
 * Keys the transmitter over the route PttPort selects: a serial port's DTR and RTS lines, signals
 * on the session bus to the companion program, or the Hamlib rig. OpenPort and ClosePort bracket a
 * route's use and KeyOn and KeyOff drive it. The keyed flag lets ClosePort drop a key before the
 * route changes. While keyed through the companion, a one-second timer repeats the key-on signal
 * and stops itself once the key or the route is gone.
 */
#include "core/keying/Ptt.h"

#include "core/aids/CommandLine.h"
#include "core/keying/CompanionBus.h"
#include "core/keying/HamlibRig.h"
#include "core/settings/Settings.h"
#include "core/terminal/OperatorInterface.h"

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

Ptt::Ptt(const Settings& settings, HamlibRig& rig, OperatorInterface& op, const QString& userFolder, SerialLines* lines)
    : settings(settings), rig(rig), op(op), userFolder(userFolder), lines(lines ? lines : &noLines)
{
    lease.setInterval(LeaseMs);
    QObject::connect(&lease, &QTimer::timeout, [this] { RenewLease(); });
}

void Ptt::SetPort(int n)
{
    // Runs under the old PttPort, so the route being left is what gets released and closed.
    ClosePort();
    // The bus name is let go only when leaving the companion route; choosing 5 again keeps it.
    if (CompanionRoute() && n != PttPort) ReleaseCompanionBusName();
    PttPort = n;
}

void Ptt::RenewLease()
{
    // Not keyed any more, or the route changed: the timer stops itself.
    if (CompanionRoute() && keyed)
        SendCompanionSignal(KeyingMessage, 0, 1);
    else
        lease.stop();
}

QString Ptt::DevicePath(int n) const
{
    // userFolder is joined with no separator added. A link counts even when dangling; with none,
    // COM2 becomes /dev/ttyS1.
    const QString link = userFolder + QStringLiteral("COM%1").arg(n);
    const QFileInfo info(link);
    if (info.isSymLink() || info.exists()) return link;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void Ptt::OpenPort()
{
    // The companion channel is a signal on the session bus; the name we own
    // there lets the companion see us go.
    if (CompanionRoute()) ClaimCompanionBusName();
    if (HamlibRoute()) rig.Open(HamlibConfig(settings));
    if (!SerialRoute()) return;
    // Reopening lowers and closes the port already held before opening again.
    if (portOpen) {
        DriveLines(false);
        lines->Close();
        portOpen = false;
    }
    keyed = false;
    // A newly opened port reports a refused line change once more.
    refusalReported = false;
    if (!lines->Open(DevicePath(PttPort))) {
        op.ShowMessage(QStringLiteral("Cannot open ") + PortName(), PortCaption, MessageIcon::Error);
        return;
    }
    portOpen = true;
    // Lines go low right after opening, so the radio starts unkeyed.
    DriveLines(false);
}

void Ptt::ClosePort()
{
    // Never leave the radio keyed behind a port or a program we let go of.
    if (keyed) KeyOff();
    if (HamlibRoute()) rig.Close();
    if (SerialRoute() && portOpen) {
        lines->Close();
        portOpen = false;
    }
}

void Ptt::KeyOn()
{
    if (CompanionRoute()) {
        SendCompanionSignal(KeyingMessage, 0, 1);
        // The lease starts only here, so only companion keying repeats itself.
        keyed = true;
        lease.start();
    } else if (HamlibRoute()) {
        rig.SetPtt(true);
        // Marked keyed at once, though the rig carries the request out later on its own thread.
        keyed = true;
    } else if (SerialRoute() && portOpen) {
        DriveLines(true);
        keyed = true;
    }
}

void Ptt::KeyOff()
{
    // Stopped on every route, so no lease outlives the key.
    lease.stop();
    if (CompanionRoute())
        SendCompanionSignal(KeyingMessage, 0, 0);
    else if (HamlibRoute())
        rig.SetPtt(false);
    else if (SerialRoute() && portOpen)
        DriveLines(false);
    // Cleared even when no route could act, so a later ClosePort does not key off again.
    keyed = false;
}

void Ptt::DriveLines(bool high)
{
    // A refusal is shown once per opened port, not on every key change.
    if (lines->SetLines(high, high) || refusalReported) return;
    refusalReported = true;
    op.ShowMessage(QStringLiteral("%1 does not accept DTR and RTS control: the transmitter cannot be keyed through it")
                       .arg(PortName()),
                   PortCaption, MessageIcon::Error);
}

void Ptt::LaunchKeyingProgram()
{
    if (!CompanionRoute() || !settings.LoadBRANOK) return;
    QStringList words = SplitCommandLine(settings.BRANOKProgram);
    // An empty command line starts nothing; the first word is the program, the rest its arguments.
    if (words.isEmpty()) return;
    const QString program = words.takeFirst();
    // Started detached, so the program runs on without this process.
    if (!QProcess::startDetached(program, words))
        op.ShowMessage(QStringLiteral("Cannot start ") + settings.BRANOKProgram, QStringLiteral("RIDEVE / LOGGER"),
                       MessageIcon::Error);
}

void Ptt::CloseKeyingProgram()
{
    if (CompanionRoute() && settings.CloseBRANOK) SendCompanionSignal(KeyingMessage, 1, 0);
}

}  // namespace vestra
