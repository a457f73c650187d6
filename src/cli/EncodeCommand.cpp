/*
 * Implements the encode command, which turns text into an unsigned 8-bit mono 11025 Hz WAV file.
 * It parses the options, sets a Terminal's settings and mode, queues the text or file on its
 * transmitter, and then pulls one audio buffer at a time from ProduceTransmitBuffer into a
 * WavWriter until nothing is left. WavWriter writes through libsndfile onto a QSaveFile's
 * descriptor, so the output appears only when Finish commits it. Progress reports how far it has
 * got on a terminal. Argument problems exit with 2 and other failures with 1.
 */
#include "cli/Commands.h"

#include "cli/OptionNames.h"
#include "cli/OutputPath.h"
#include "core/settings/SaveFile.h"
#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"
#include "core/tx/BitmapFont.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include <unistd.h>

namespace vestra::cli {

namespace {

// An option left empty keeps the Terminal's own setting.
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

// For --text this counts UTF-16 units; for --file it is the file's size in bytes.
constexpr qint64 MaxTextLength = 100000;

// `value` is written even when it is out of range or not a number; only the return value tells
// whether it can be used.
bool ParseInt(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Built-in fonts are always known. System families can be looked up only under a QGuiApplication;
// without one a system font name is refused.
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
        // There are no positional arguments here, so a bare word is refused as an unknown option.
        if (!valued.contains(option)) return QStringLiteral("unknown option '%1'").arg(option);
        if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(option);
        const QString value = args[++i];
        if (option == QLatin1String("--mode")) {
            o.mode = ModeByName(value);
            if (o.mode < 0) return QStringLiteral("unknown mode '%1' (%2)").arg(value, QLatin1String(ModeNameList));
        } else if (option == QLatin1String("--freq")) {
            bool ok = false;
            const float f = value.toFloat(&ok);
            // The negated comparison also refuses NaN.
            if (!ok || !(f > 100 && f < 2700))
                return QStringLiteral("--freq must be a number above 100 and below 2700 Hz, not '%1'").arg(value);
            o.frequency = f;
        } else if (option == QLatin1String("--wpm")) {
            int v = 0;
            if (!ParseInt(value, 1, 200, v))
                return QStringLiteral("--wpm must be a whole number from 1 to 200, not '%1'").arg(value);
            o.wpm = v;
        } else if (option == QLatin1String("--speed")) {
            const std::optional<MsSpeed> speed = FeldSpeedByName(value);
            if (!speed) return QStringLiteral("--speed must be normal, 1/8x, 5x or 9x, not '%1'").arg(value);
            o.speedGiven = true;
            o.speed = *speed;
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
            // Only --out is left once every other valued option has been tested.
            o.out = value;
        }
    }
    if (o.mode < 0) return QStringLiteral("--mode is required");
    // Equal presence means both were given or neither was.
    if (o.text.has_value() == o.file.has_value()) return QStringLiteral("give exactly one of --text and --file");
    if (o.out.isEmpty()) return QStringLiteral("--out is required");
    // Each character is a buffer of audio: a book would take hours.
    const qint64 length = o.text ? o.text->size() : QFileInfo(*o.file).size();
    if (length > MaxTextLength)
        return QStringLiteral("the text holds %1 characters; at most %2 can be encoded").arg(length).arg(MaxTextLength);
    if (auto output = CheckOutputPath(QStringLiteral("--out"), o.out, {o.file.value_or(QString())})) return *output;
    if (o.mode == ModeMsDuplo && o.speedGiven && o.speed != MsSpeed::Disabled)
        return QStringLiteral("--speed applies to the Feld Hell speeds, not to msduplo");
    // An empty text means the arguments can be used.
    return {};
}

// Unsigned 8-bit mono 11025 Hz WAV, written in pieces of some 64 KiB (a
// character of the fast modes is a few hundred samples: a write each would
// cost more than making them) into a temporary file beside the output and
// put in place only when complete: a failure (a full disk) leaves any old
// file as it was and nothing else.
class WavWriter {
public:
    ~WavWriter()
    {
        // Reached without Finish only on a failure; the QSaveFile is then destroyed without a
        // commit, and its temporary file is discarded.
        if (wav) sf_close(wav);
    }
    QString Open(const QString& path)
    {
        out.setFileName(path);
        if (!OpenSaveFile(out)) return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        SF_INFO info{};
        info.samplerate = 11025;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
        // SF_FALSE leaves the descriptor open on close; the QSaveFile still owns it and commits it
        // afterwards.
        wav = sf_open_fd(out.handle(), SFM_WRITE, &info, SF_FALSE);
        if (!wav) return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
        pending.reserve(PieceSize);
        return {};
    }
    QString Write(const std::vector<uint8_t>& samples)
    {
        pending.insert(pending.end(), samples.begin(), samples.end());
        // Pieces gather until 64 KiB. With buffers of 300 samples, 218 calls hold 65400 bytes and
        // the 219th reaches 65700, which flushes.
        return pending.size() >= PieceSize ? Flush() : QString();
    }
    QString Finish()
    {
        // The last partial piece is written before sf_close completes the WAV header, and the file
        // is committed only after that.
        if (QString problem = Flush(); !problem.isEmpty()) return problem;
        // errno is cleared so that a value found afterwards comes from this close.
        errno = 0;
        const bool closed = sf_close(wav) == 0;
        // Cleared so that the destructor does not close the handle a second time.
        wav = nullptr;
        if (!closed)
            return Failed(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("close failed"));
        QString error;
        if (!CommitSaveFile(out, &error)) return QStringLiteral("cannot write %1: %2").arg(out.fileName(), error);
        return {};
    }

private:
    static constexpr size_t PieceSize = 65536;
    QString Flush()
    {
        // An empty piece writes 0 of 0 bytes, which counts as success.
        const auto count = static_cast<sf_count_t>(pending.size());
        errno = 0;
        const bool written = sf_write_raw(wav, pending.data(), count) == count;
        pending.clear();
        if (written) return {};
        return Failed(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString::fromLocal8Bit(sf_strerror(wav)));
    }
    QString Failed(const QString& reason)
    {
        // Cancelling makes any later commit fail, so a partial file never replaces the output.
        out.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(out.fileName(), reason);
    }
    QSaveFile out;
    SNDFILE* wav = nullptr;
    std::vector<uint8_t> pending;
};

// "encoding: 42%" on a terminal, once the work has taken a few seconds;
// nothing when standard error goes to a file or a pipe.
class Progress {
public:
    // A total of at least 1 keeps the percentage from dividing by zero; output is shown only when
    // standard error is a terminal.
    explicit Progress(qsizetype total) : total(std::max<qsizetype>(total, 1)), shown(::isatty(STDERR_FILENO) == 1)
    {
        clock.start();
    }
    void Update(qsizetype remaining)
    {
        // Nothing appears in the first 3 seconds, and after that the line is redrawn at most every
        // 500 ms.
        if (!shown || clock.elapsed() < 3000 || clock.elapsed() - lastShown < 500) return;
        lastShown = clock.elapsed();
        // For a total of 1000 with 580 remaining, 420 are done and 42% is shown.
        const qsizetype done = std::clamp<qsizetype>(total - remaining, 0, total);
        std::fprintf(stderr, "\rvestra-cli encode: %lld%% of %lld characters",
                     static_cast<long long>(done * 100 / total), static_cast<long long>(total));
        printed = true;
    }
    ~Progress()
    {
        // Ends the line that the carriage returns kept rewriting.
        if (printed) std::fprintf(stderr, "\n");
    }

private:
    qsizetype total;
    bool shown;
    bool printed = false;
    qint64 lastShown = 0;
    QElapsedTimer clock;
};

}  // namespace

bool EncodeNeedsSystemFonts(const QStringList& args)
{
    // The arguments are scanned without parsing them, so a "--font" that is the last argument,
    // with no value, asks for nothing.
    for (qsizetype i = 0; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--font") && !BuiltinFont(args[i + 1])) return true;
    return false;
}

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
    // msduplo always runs at X10; the other modes take --speed, or Disabled when it is not given.
    terminal.modes.MeteorScatter = o.mode == ModeMsDuplo ? MsSpeed::X10 : o.speed;
    terminal.modes.SwitchMode(o.mode);
    // SetTuning comes after SwitchMode, so the frequency from --freq stands once the mode is set.
    if (o.frequency) terminal.modes.SetTuning(*o.frequency);
    terminal.transmitter.DxMode = o.dx;
    // The encoder is the transmitter: queueing text must not try to start a
    // sound card.
    terminal.sound.TransmitRunning = true;

    if (o.file) {
        if (!terminal.transmitter.SendFile(*o.file)) {
            std::fprintf(stderr, "vestra-cli encode: cannot read %s\n", qPrintable(*o.file));
            return 1;
        }
    } else {
        // The text is converted to CP1252 before it is queued.
        terminal.transmitter.SendString(ToCp1252(*o.text), true);
    }

    // One buffer per character goes straight to the file.
    WavWriter writer;
    problem = writer.Open(o.out);
    {
        // The total is the buffer's length once everything is queued; each buffer produced then
        // reports what is still waiting.
        Progress progress(terminal.transmitter.TransmitBuffer.size());
        std::vector<uint8_t> buffer;
        // Stops at the first write problem or when the transmitter has nothing more to produce.
        while (problem.isEmpty() && terminal.transmitter.ProduceTransmitBuffer(buffer)) {
            problem = writer.Write(buffer);
            progress.Update(terminal.transmitter.TransmitBuffer.size());
        }
    }
    // Finish runs only after a clean loop; on any earlier problem the writer's destructor closes
    // libsndfile, and the uncommitted file is dropped.
    if (problem.isEmpty()) problem = writer.Finish();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "vestra-cli encode: %s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}

}  // namespace vestra::cli
