#pragma once

namespace vestra {

// Transmitter keying: none, serial control lines, or the companion program.
class Ptt {
public:
    void ClosePort() {}
    void CloseKeyingProgram() {}
};

}  // namespace vestra
