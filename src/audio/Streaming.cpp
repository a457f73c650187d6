/*
 * Defines the terminal's receive, transmit, playback-filling and keying-setup methods, all with
 * empty bodies.
 */
#include "app/Terminal.h"

namespace vestra {

void Terminal::StartReceive() {}

void Terminal::StopReceive() {}

void Terminal::StartTransmit() {}

void Terminal::StopTransmit() {}

void Terminal::FillPlaybackBuffer() {}

void Terminal::SetupPtt() {}

}  // namespace vestra
