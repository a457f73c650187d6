// A damaged settings file: loading it must give messages, never a crash, a
// hang or a value out of range; saving it back must keep the foreign lines.
#include "FuzzInput.h"

#include "core/terminal/Terminal.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    const QString path = fuzz::WriteInput(QStringLiteral("vestra.ini"), fuzz::Bytes(data, size));
    Terminal terminal;
    terminal.SetProgramFolder(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    terminal.LoadSettings();
    terminal.modes.SwitchMode(ModeFeld);
    // A block of received audio runs the slant correction and the painters
    // with the loaded values.
    std::vector<uint8_t> audio(4096);
    for (size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<uint8_t>(128 + ((i / 4) % 2 ? 90 : -90));
    terminal.receiver.ProcessAudioBlock(audio.data(), static_cast<int>(audio.size()), true);
    std::vector<uint8_t> samples;
    terminal.transmitter.SendString("CQ", false);
    for (int i = 0; i < 4 && terminal.transmitter.ProduceTransmitBuffer(samples); ++i) {
    }
    terminal.SaveSettings();
    return 0;
}
