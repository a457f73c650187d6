#pragma once

#include "core/aids/ExternalPrograms.h"

#include <functional>

namespace vestra {

class Terminal;

// The programs the terminal hands the sound card and the radio over to.
enum class Companion { MT63, Stream, PSK31 };

// Releasing the sound card and the keying port for other programs, and
// taking them back when the operator returns to the terminal.
class StandBy {
public:
    StandBy(Terminal& terminal, Desktop& desktop, OperatorInterface& op);

    bool StandingBy() const { return standingBy; }
    // Stops both directions and closes the keying port. The window then
    // minimises itself and calls Resume on its next activation.
    void Enter();
    // Reopens the keying port and starts receiving; transmission stays off.
    void Resume();
    // Stands by, waits for the capture buffers to come back (pump handles
    // pending events and returns false to give up waiting), then restores
    // the companion's window or starts it.
    void HandOver(Companion companion, const std::function<bool()>& pump);

private:
    Terminal& terminal;
    Desktop& desktop;
    ProgramLauncher launcher;
    bool standingBy = false;
};

}  // namespace vestra
