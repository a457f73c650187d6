/*
 * Defines the transmit-side Terminal members with empty bodies: NextTransmitChar gives 0 and
 * ProduceTransmitBuffer gives false without filling samples.
 */
#include "app/Terminal.h"

namespace vestra {

int Terminal::NextTransmitChar() { return 0; }

void Terminal::EditHellKeyPress(char&) {}

void Terminal::SendString(const QByteArray&, bool) {}

void Terminal::ClearTxBuffer() {}

bool Terminal::ProduceTransmitBuffer(std::vector<uint8_t>&) { return false; }

void Terminal::EndOfTransmission() {}

}  // namespace vestra
