#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"
#include "cli/Commands.h"
#include "core/tx/BitmapFont.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <sndfile.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

namespace vestra::cli {

namespace {

struct EncodeOptions {
    int mode = -1;
    std::optional<float> frequency;
    std::optional<int> wpm;
    bool dx = false;
    MsSpeed speed = MsSpeed::Disabled;
    bool speedGiven = false;
    std::optional<QString> font;
    std::optional<int> size;
    std::optional<QString> call;
    std::optional<QString> text;
    std::optional<QString> file;
    QString out;
};

const char* const ModeNames[] = {"feld",  "psk105", "psk245", "fsk105",  "fsk245",
                                 "duplo", "cmt",    "cw",     "msduplo", "hell80"};
static_assert(std::size(ModeNames) == ModeCount);

int ModeFromName(const QString& name)
{
    for (int m = 0; m < ModeCount; ++m)
        if (name == QLatin1String(ModeNames[m])) return m;
    return -1;
}

bool ParseInt(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

bool FontExists(const QString& name)
{
    if (BuiltinFont(name)) return true;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

// Returns an empty text when the arguments are usable, else the problem.
QString ParseArguments(const QStringList& args, EncodeOptions& o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == QLatin1String("--dx")) {
            o.dx = true;
            continue;
        }
        static const QStringList valued = {"--mode", "--freq", "--wpm",  "--speed", "--font",
                                           "--size", "--call", "--text", "--file",  "--out"};
        if (!valued.contains(option)) return QStringLiteral("unknown option '%1'").arg(option);
        if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(option);
        const QString value = args[++i];
        if (option == QLatin1String("--mode")) {
            o.mode = ModeFromName(value);
            if (o.mode < 0)
                return QStringLiteral(
                           "unknown mode '%1' (feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo hell80)")
                    .arg(value);
        } else if (option == QLatin1String("--freq")) {
            bool ok = false;
            const float f = value.toFloat(&ok);
            if (!ok || !(f > 100 && f < 2700))
                return QStringLiteral("--freq must be a number above 100 and below 2700 Hz, not '%1'").arg(value);
            o.frequency = f;
        } else if (option == QLatin1String("--wpm")) {
            int v = 0;
            if (!ParseInt(value, 1, 200, v))
                return QStringLiteral("--wpm must be a whole number from 1 to 200, not '%1'").arg(value);
            o.wpm = v;
        } else if (option == QLatin1String("--speed")) {
            o.speedGiven = true;
            if (value == QLatin1String("normal"))
                o.speed = MsSpeed::Disabled;
            else if (value == QLatin1String("1/8x"))
                o.speed = MsSpeed::Eighth;
            else if (value == QLatin1String("5x"))
                o.speed = MsSpeed::X5;
            else if (value == QLatin1String("9x"))
                o.speed = MsSpeed::X9;
            else
                return QStringLiteral("--speed must be normal, 1/8x, 5x or 9x, not '%1'").arg(value);
        } else if (option == QLatin1String("--font")) {
            if (!FontExists(value)) return QStringLiteral("unknown font '%1'").arg(value);
            o.font = value;
        } else if (option == QLatin1String("--size")) {
            int v = 0;
            if (!ParseInt(value, 1, 32, v))
                return QStringLiteral("--size must be a whole number of points from 1 to 32, not '%1'").arg(value);
            o.size = v;
        } else if (option == QLatin1String("--call")) {
            // "$QRZ" sends the call sign: a call sign holding a macro could
            // name itself again and never let the buffer empty.
            if (value.contains(u'$')) return QStringLiteral("--call must not contain '$', not '%1'").arg(value);
            o.call = value;
        } else if (option == QLatin1String("--text")) {
            o.text = value;
        } else if (option == QLatin1String("--file")) {
            o.file = value;
        } else {
            o.out = value;
        }
    }
    if (o.mode < 0) return QStringLiteral("--mode is required");
    if (o.text.has_value() == o.file.has_value()) return QStringLiteral("give exactly one of --text and --file");
    if (o.out.isEmpty()) return QStringLiteral("--out is required");
    if (o.mode == ModeMsDuplo && o.speedGiven && o.speed != MsSpeed::Disabled)
        return QStringLiteral("--speed applies to the Feld Hell speeds, not to msduplo");
    return {};
}

// Writes unsigned 8-bit mono 11025 Hz WAV through a temporary file, so that
// a failure never leaves a partial output behind.
QString WriteWav(const QString& path, const std::vector<uint8_t>& samples)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".part";
    SF_INFO info{};
    info.samplerate = 11025;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* file = sf_open(temporary.constData(), SFM_WRITE, &info);
    if (!file) return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    const auto count = static_cast<sf_count_t>(samples.size());
    const bool written = sf_write_raw(file, samples.data(), count) == count;
    const bool closed = sf_close(file) == 0;
    if (!written || !closed || std::rename(temporary.constData(), target.constData()) != 0) {
        std::remove(temporary.constData());
        return QStringLiteral("cannot write %1").arg(path);
    }
    return {};
}

}  // namespace

int RunEncode(const QStringList& args)
{
    EncodeOptions o;
    QString problem = ParseArguments(args, o);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "vestra-cli encode: %s\n", qPrintable(problem));
        return 2;
    }

    Terminal terminal;
    Settings& s = terminal.settings;
    if (o.wpm) s.CWSpeedWPM = *o.wpm;
    if (o.font) s.FontName = *o.font;
    if (o.size) s.FontSize = *o.size;
    if (o.call) s.CallSign = *o.call;
    terminal.MeteorScatter = o.mode == ModeMsDuplo ? MsSpeed::X10 : o.speed;
    terminal.SwitchMode(o.mode);
    if (o.frequency) terminal.SetTuning(*o.frequency);
    terminal.DxMode = o.dx;
    // The encoder is the transmitter: queueing text must not try to start a
    // sound card.
    terminal.TransmitRunning = true;

    if (o.file) {
        if (!terminal.SendFile(*o.file)) {
            std::fprintf(stderr, "vestra-cli encode: cannot read %s\n", qPrintable(*o.file));
            return 1;
        }
    } else {
        terminal.SendString(ToCp1252(*o.text), true);
    }

    std::vector<uint8_t> audio;
    std::vector<uint8_t> buffer;
    while (terminal.ProduceTransmitBuffer(buffer)) audio.insert(audio.end(), buffer.begin(), buffer.end());

    problem = WriteWav(o.out, audio);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "vestra-cli encode: %s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}

}  // namespace vestra::cli
