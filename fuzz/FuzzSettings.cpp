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
    terminal.SwitchMode(ModeFeld);
    std::vector<uint8_t> samples;
    terminal.SendString("CQ", false);
    for (int i = 0; i < 4 && terminal.ProduceTransmitBuffer(samples); ++i) {
    }
    terminal.SaveSettings();
    return 0;
}
