// A damaged or hostile WAV file through the decoder: a one-line refusal or a
// picture, in bounded time and memory, never a crash.
#include "FuzzInput.h"

#include "cli/Commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    const QString in = fuzz::WriteInput(QStringLiteral("input.wav"), fuzz::Bytes(data, size));
    const QString out = fuzz::Folder() + QStringLiteral("output.png");
    cli::RunDecode({QStringLiteral("--mode"), QStringLiteral("feld"), in, QStringLiteral("--out"), out});
    return 0;
}
