#pragma once

#include <cstdint>

namespace vestra {

class Terminal;

// Runs the demodulator of the terminal's OperatingMode over half-rate
// samples (unsigned, 128 = silence); pixels go to the terminal's painters.
void RunDemodulator(Terminal& t, const uint8_t* samples, int len, bool fromCapture);

}  // namespace vestra
