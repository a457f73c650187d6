#include "cli/Commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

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
    "  decode --mode M [--freq HZ] [--speed normal|1/8x|5x|9x] [--small] [--agc]\n"
    "         [--agc-release 1-25] [--fixed-level] [--afc] [--slant N | --auto-slant]\n"
    "         [--channel left|right|mix] [--width PX] [--height PX]\n"
    "         [--palette FILE] [--waterfall OUT.png] IN.wav --out OUT.png\n"
    "      Paint a recording through the receive chain into a PNG of the Hell display.\n"
    "      The strip's level follows the signal unless --fixed-level; --afc follows a\n"
    "      mistuned signal (+-50 Hz); --auto-slant measures the sender's clock error,\n"
    "      prints the slant factor and paints the text straightened. A stereo file is\n"
    "      mixed, or its stronger channel taken when its channels cancel.\n"
    "\n"
    "modes: feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo hell80\n";

// Only text drawn with a system font needs a GUI application; decoding and
// encoding with the built-in fonts paint into plain images. Its platform
// plugin and font configuration would take most of a short run.
bool NeedsGuiApplication(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], "encode") != 0) return false;
    QStringList args;
    for (int i = 2; i < argc; ++i) args += QString::fromLocal8Bit(argv[i]);
    return vestra::cli::EncodeNeedsSystemFonts(args);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Text drawn with a system font needs a GUI application; the command line
    // has no display and draws off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSevereMessages);
    const std::unique_ptr<QCoreApplication> app = NeedsGuiApplication(argc, argv)
                                                      ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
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
