#pragma once

#include <cstdint>

namespace vestra {

class Receiver;

// Runs the demodulator of the operating mode over half-rate samples
// (unsigned, 128 = silence); pixels go to the receiver's painters.
void RunDemodulator(Receiver& receiver, const uint8_t* samples, int len, bool fromCapture);

}  // namespace vestra
