#include "cli/Commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

// The command line prints only its own one-line errors; the framework's
// notes (no runtime folder, no display) stay out of them.
void KeepSevereMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

const char* const Usage =
    "usage: vestra-cli <command> [options]\n"
    "\n"
    "Headless companion of the VESTRA Hellschreiber terminal.\n"
    "\n"
    "commands:\n"
    "  encode --mode M [--freq HZ] [--wpm N] [--dx] [--speed normal|1/8x|5x|9x]\n"
    "         [--font NAME] [--size PT] [--call CALL] (--text TEXT | --file FILE) --out OUT.wav\n"
    "      Send text through the transmit chain into an 8-bit mono 11025 Hz WAV file.\n"
    "  decode --mode M [--freq HZ] [--small] [--agc] [--width PX] [--height PX]\n"
    "         [--palette FILE] [--waterfall OUT.png] IN.wav --out OUT.png\n"
    "      Paint a recording through the receive chain into a PNG of the Hell display.\n"
    "\n"
    "modes: feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo hell80\n";

}  // namespace

int main(int argc, char* argv[])
{
    // Text drawn with a system font needs a GUI application; the command line
    // has no display and draws off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSevereMessages);
    QGuiApplication app(argc, argv);
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    QStringList args = QCoreApplication::arguments().mid(2);
    if (std::strcmp(argv[1], "encode") == 0) return vestra::cli::RunEncode(args);
    if (std::strcmp(argv[1], "decode") == 0) return vestra::cli::RunDecode(args);
    std::fprintf(stderr, "vestra-cli: unknown command '%s' (see vestra-cli --help)\n", argv[1]);
    return 2;
}
