/*
 * Lets the terminal give up the sound card and the keying port and take them back. Enter stops
 * receive and transmit and closes the port. Resume undoes only that. HandOver stands by, drains
 * the capture buffers, then either brings up an already running companion window or launches the
 * companion program.
 */
#include "core/aids/StandBy.h"

#include "core/terminal/Terminal.h"

namespace vestra {

namespace {

const QString CompanionClass = QStringLiteral("TApplication");

}  // namespace

StandBy::StandBy(Terminal& terminal, Desktop& desktop, OperatorInterface& op)
    : terminal(terminal), desktop(desktop), launcher(desktop, op)
{
}

void StandBy::Enter()
{
    if (terminal.sound.ReceiveRunning) terminal.sound.StopReceive();
    if (terminal.sound.TransmitRunning) terminal.sound.StopTransmit();
    terminal.ptt.ClosePort();
    standingBy = true;
}

void StandBy::Resume()
{
    // Resume does nothing unless Enter ran first, so a plain window activation does not restart
    // receiving.
    if (!standingBy) return;
    standingBy = false;
    terminal.ptt.OpenPort();
    terminal.sound.StartReceive();
}

void StandBy::HandOver(Companion companion, const std::function<bool()>& pump)
{
    Enter();
    // Waits until every queued capture buffer has come back, so the capture device is released
    // before the companion opens it.
    while (terminal.sound.CaptureBuffersQueued > 0 && pump()) {
    }
    const Settings& s = terminal.settings;
    switch (companion) {
        case Companion::MT63:
            if (desktop.RestoreWindow(CompanionClass, QStringLiteral("VESTRA MT63 Terminal"))) return;
            launcher.Run(s.MT63Program, ShowState::Maximised);
            return;
        case Companion::Stream:
            if (desktop.RestoreWindow(CompanionClass, QStringLiteral("VESTRA Stream"))) return;
            launcher.Run(s.StreamProgram, ShowState::Maximised);
            return;
        case Companion::PSK31:
            // The PSK31 program is always launched, with no attempt to find an existing window.
            launcher.Run(s.PSK31Program, ShowState::Maximised);
            return;
    }
}

}  // namespace vestra
