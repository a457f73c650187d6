// Macro texts that refer to each other: sending them must end, and the
// entry line must never grow without bound. The input is split at NUL bytes
// into the text to send, the call sign, the CQ text and the twelve buttons.
#include "FuzzInput.h"

#include "core/terminal/Terminal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    const QList<QByteArray> parts = fuzz::Bytes(data, size).split('\0');
    auto part = [&parts](int i) { return i < parts.size() ? QString::fromLatin1(parts[i]) : QString(); };
    Terminal terminal;
    terminal.settings.CallSign = part(1);
    terminal.settings.CQString = part(2);
    for (int b = 0; b < 12; ++b) terminal.settings.ButtonText[static_cast<size_t>(b)] = part(3 + b);
    terminal.transmitter.SendString(parts.value(0), false);
    // Every character taken shortens the line or expands a token; a bounded
    // expansion leaves at most a few thousand characters to send.
    for (int i = 0; i < 20000 && !terminal.transmitter.TransmitBuffer.isEmpty(); ++i) {
        terminal.transmitter.NextTransmitChar();
        if (terminal.transmitter.TransmitBuffer.size() > 1'000'000) std::abort();
    }
    return 0;
}
