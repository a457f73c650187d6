/*
 * Implements the decode command. It parses the options, opens the input as a CaptureInput, sets up
 * a Terminal's receiver the way the window would, and feeds it the capture in 768-byte blocks
 * before writing the Hell picture, and the waterfall if one is asked for, as PNG files. With
 * --auto-slant the capture is kept in memory, the slant is measured after a first pass, and a new
 * Terminal receives it again with the measured factor. Argument problems exit with 2, other
 * failures with 1 through Fail, and success with 0.
 */
#include "cli/Commands.h"

#include "cli/CaptureInput.h"
#include "cli/OptionNames.h"
#include "cli/OutputPath.h"
#include "cli/PngFile.h"
#include "core/settings/ProgramFolders.h"
#include "core/settings/SaveFile.h"
#include "core/terminal/Terminal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace vestra::cli {

namespace {

// Bytes per ProcessAudioBlock call. Both Feed overloads split at the same multiples of this size,
// so a second pass sees the same blocks as the first.
constexpr int CaptureBlock = 768;

// Defaults for options that are not given; a `mode` of -1 means unset, and Parse refuses that.
struct DecodeOptions {
    int mode = -1;
    float frequency = 1300;
    bool small = false;
    bool agc = false;
    int agcRelease = 25;  // the window's slider keeps the stored 28 at 25, its end
    MsSpeed speed = MsSpeed::Disabled;
    // Separates an explicit "--speed normal" from the default, for the msduplo check after the
    // loop.
    bool speedGiven = false;
    bool fixedLevel = false;
    bool afc = false;
    int slant = 0;
    bool autoSlant = false;
    ChannelChoice channel = ChannelChoice::Auto;
    int width = 800;
    int height = 400;
    QString palette;
    QString waterfall;
    QString input;
    QString output;
};

// Returns 1 so that a caller can write `return Fail(...)`.
int Fail(const QString& message)
{
    std::fprintf(stderr, "vestra-cli decode: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Parses the arguments; on a problem returns its one-line description.
std::optional<QString> Parse(const QStringList& args, DecodeOptions& o)
{
    // The `value` lambda advances `i` past the option's value; a missing value comes back empty,
    // and each option turns that into its own problem.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // A value that is missing or not a number leaves `ok` false, so "--width", "--width x" and
        // "--width 8" all give the same range message.
        auto number = [&](int low, int high, int* out) -> std::optional<QString> {
            const std::optional<QString> v = value();
            bool ok = false;
            const int n = v ? v->toInt(&ok) : 0;
            if (!ok || n < low || n > high)
                return QStringLiteral("%1 needs a whole number from %2 to %3").arg(a).arg(low).arg(high);
            *out = n;
            return std::nullopt;
        };
        std::optional<QString> problem;
        if (a == QLatin1String("--mode")) {
            const std::optional<QString> v = value();
            o.mode = v ? ModeByName(*v) : -1;
            if (o.mode < 0) problem = QStringLiteral("--mode needs one of ") + QLatin1String(ModeNameList);
        } else if (a == QLatin1String("--freq")) {
            const std::optional<QString> v = value();
            bool ok = false;
            // Checked as the single-precision value the tuning receives:
            // 2699.99999 becomes 2700, which the tuning would refuse.
            const float f = v ? static_cast<float>(v->toDouble(&ok)) : 0;
            // The negated form also refuses NaN, since every comparison with NaN is false.
            if (!ok || !(f > 100 && f < 2700))
                problem = QStringLiteral("--freq needs a frequency above 100 and below 2700 Hz");
            o.frequency = f;
        } else if (a == QLatin1String("--small")) {
            o.small = true;
        } else if (a == QLatin1String("--agc")) {
            o.agc = true;
        } else if (a == QLatin1String("--agc-release")) {
            problem = number(1, 25, &o.agcRelease);
        } else if (a == QLatin1String("--fixed-level")) {
            o.fixedLevel = true;
        } else if (a == QLatin1String("--afc")) {
            o.afc = true;
        } else if (a == QLatin1String("--slant")) {
            problem = number(-5000, 5000, &o.slant);
        } else if (a == QLatin1String("--auto-slant")) {
            o.autoSlant = true;
        } else if (a == QLatin1String("--speed")) {
            const std::optional<QString> v = value();
            const std::optional<MsSpeed> speed = v ? FeldSpeedByName(*v) : std::nullopt;
            o.speedGiven = true;
            if (speed)
                o.speed = *speed;
            else
                problem = QStringLiteral("--speed needs one of normal 1/8x 5x 9x");
        } else if (a == QLatin1String("--channel")) {
            const std::optional<QString> v = value();
            // An empty optional compares unequal to each name, so a missing value reaches the
            // problem; Auto cannot be named and stays the default.
            if (v == QLatin1String("left"))
                o.channel = ChannelChoice::Left;
            else if (v == QLatin1String("right"))
                o.channel = ChannelChoice::Right;
            else if (v == QLatin1String("mix"))
                o.channel = ChannelChoice::Mix;
            else
                problem = QStringLiteral("--channel needs one of left right mix");
        } else if (a == QLatin1String("--width")) {
            problem = number(16, 16384, &o.width);
        } else if (a == QLatin1String("--height")) {
            problem = number(16, 16384, &o.height);
        } else if (a == QLatin1String("--palette") || a == QLatin1String("--waterfall") ||
                   a == QLatin1String("--out")) {
            // One branch serves the three file options; the conditional expression picks which
            // field receives the value.
            const std::optional<QString> v = value();
            if (!v || v->isEmpty())
                problem = a + QStringLiteral(" needs a file name");
            else
                (a == QLatin1String("--palette") ? o.palette
                 : a == QLatin1String("--out")   ? o.output
                                                 : o.waterfall) = *v;
        } else if (a.startsWith(QLatin1String("--"))) {
            // A lone "-" does not start with "--", so it can be taken as the input, which
            // CaptureInput reads as standard input.
            problem = QStringLiteral("unknown option ") + a;
        } else if (o.input.isEmpty()) {
            o.input = a;
        } else {
            problem = QStringLiteral("more than one input file given");
        }
        if (problem) return problem;
    }
    // The required options are checked only after the loop, so options may come in any order.
    if (o.mode < 0) return QStringLiteral("--mode is required");
    if (o.input.isEmpty()) return QStringLiteral("no input WAV file given");
    if (o.output.isEmpty()) return QStringLiteral("--out is required");
    if (o.mode == ModeMsDuplo && o.speedGiven && o.speed != MsSpeed::Disabled)
        return QStringLiteral("--speed applies to the Feld Hell speeds, not to msduplo");
    // A slant of 0 cannot be told from no --slant, so "--slant 0 --auto-slant" is accepted.
    if (o.autoSlant && o.slant != 0) return QStringLiteral("give only one of --slant and --auto-slant");
    if (!o.palette.isEmpty() && !QFileInfo(o.palette).isFile())
        return QStringLiteral("cannot find the palette file ") + o.palette;
    // CheckOutputPath gets the names of the files this run reads; its problem, if any, is returned
    // as it stands.
    if (auto problem = CheckOutputPath(QStringLiteral("--out"), o.output, {o.input, o.palette})) return problem;
    if (!o.waterfall.isEmpty())
        if (auto problem = CheckOutputPath(QStringLiteral("--waterfall"), o.waterfall, {o.input, o.palette, o.output}))
            return problem;
    // A plain string comparison: two different spellings of one path pass this check.
    if (!o.waterfall.isEmpty() && o.waterfall == o.output)
        return QStringLiteral("--waterfall and --out name the same file");
    return std::nullopt;
}

// Collects what the core would show in message boxes.
class CollectingOperator : public OperatorInterface {
public:
    // Message boxes become lines in `messages`; questions are always answered no.
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { messages << text; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QStringList messages;
};

// The receiver as the options ask for it; filter problems end up in the
// operator's messages.
void SetUpReceiver(Terminal& terminal, const DecodeOptions& o, int slant)
{
    terminal.SetProgramFolder(LocateProgramFolders(QCoreApplication::applicationDirPath()).data);
    Settings& s = terminal.settings;
    s.ComputerSpeed = 2;
    s.BigDisplay = !o.small;
    s.AGCEnabled = o.agc;
    s.AGCRelease = o.agcRelease;
    s.AutoLevel = !o.fixedLevel;
    s.AFC = o.afc;
    s.SlantCorrection = slant;
    // The analyser runs only when a waterfall file is asked for.
    s.FFTEnabled = !o.waterfall.isEmpty();
    s.Frequency = o.frequency;
    terminal.receiver.StartHellImage(o.width, o.height);
    // The waterfall keeps its default width and takes its height from --height, as the Hell
    // picture does.
    terminal.receiver.SetWaterfallImageSize(ReceiveChain::WaterfallDefaultWidth, o.height);
    terminal.receiver.ResizeWaterfallAnalyzer();
    terminal.receiver.ApplyAgcRelease();
    terminal.receiver.ApplySlantSetting();
    if (!o.palette.isEmpty()) terminal.receiver.LoadPalette(o.palette);
    terminal.modes.EditFreq = FormatFrequency(o.frequency);
    // msduplo always runs at X10; the Feld Hell modes take --speed, or Disabled when it is not
    // given.
    terminal.modes.MeteorScatter = o.mode == ModeMsDuplo ? MsSpeed::X10 : o.speed;
    terminal.modes.SwitchMode(o.mode);
}

// Feeds the receiver in capture-sized blocks, as from the sound card; keeps
// the capture in `kept` when it is given (a second pass needs it).
std::optional<QString> Feed(Terminal& terminal, CaptureInput& input, std::vector<uint8_t>* kept)
{
    // `pending` holds bytes not yet fed. For example, 4096 bytes from Next feed five blocks (3840
    // bytes) and leave 256; the next 4096 make 4352, feed five more and leave 512.
    std::vector<uint8_t> pending;
    std::vector<uint8_t> block;
    for (;;) {
        if (const std::optional<QString> problem = input.Next(block)) return problem;
        if (kept) kept->insert(kept->end(), block.begin(), block.end());
        pending.insert(pending.end(), block.begin(), block.end());
        const bool ended = block.empty();
        size_t used = 0;
        // Once the input has ended, whatever is left is fed as one last short block.
        while (pending.size() - used >= CaptureBlock || (ended && used < pending.size())) {
            const size_t n = std::min<size_t>(CaptureBlock, pending.size() - used);
            terminal.receiver.ProcessAudioBlock(pending.data() + used, static_cast<int>(n), true);
            used += n;
        }
        // Only the fed prefix is dropped; the remainder waits for the next block from Next.
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
        if (ended) return std::nullopt;
    }
}

// Replays a kept capture. Because the first pass feeds a short block only at the very end, the
// blocks here fall on the same boundaries.
void Feed(Terminal& terminal, const std::vector<uint8_t>& capture)
{
    for (size_t i = 0; i < capture.size(); i += CaptureBlock)
        terminal.receiver.ProcessAudioBlock(capture.data() + i,
                                            static_cast<int>(std::min<size_t>(CaptureBlock, capture.size() - i)), true);
}

// Writes the picture beside `path`; CommitSaveFile puts it in place. The
// PNG is made in memory first, so a write error reaches only this check.
void Write(const QImage& image, const QString& path, QSaveFile& file)
{
    const std::optional<QByteArray> png = EncodePng(image);
    file.setFileName(path);
    // When the PNG could not be made, or the write came out short with no device error,
    // cancelWriting marks the save as failed, and QSaveFile's commit then refuses it. An error
    // already held by the device is left for the commit to report.
    if (OpenSaveFile(file) && (!png || file.write(*png) != png->size()) && file.error() == QFileDevice::NoError)
        file.cancelWriting();
}

}  // namespace

int RunDecode(const QStringList& args)
{
    DecodeOptions o;
    if (const std::optional<QString> problem = Parse(args, o)) {
        // Parse problems exit with 2 rather than Fail's 1.
        Fail(*problem + QStringLiteral(" (see vestra-cli --help)"));
        return 2;
    }
    CaptureInput input;
    if (const std::optional<QString> problem = input.Open(o.input, o.channel)) return Fail(*problem);

    CollectingOperator op;
    // Held by pointer so that --auto-slant can replace the receiver with a fresh one.
    auto receiver = std::make_unique<Terminal>(TerminalPorts{&op, nullptr, nullptr});
    SetUpReceiver(*receiver, o, o.slant);
    // Setting up reports problems, such as a palette that cannot be used, only through the
    // operator.
    if (!op.messages.isEmpty()) return Fail(op.messages.front());

    // --auto-slant measures the picture as received, then receives the kept
    // capture once more with the correction (11 kB per second of recording).
    std::vector<uint8_t> kept;
    if (const std::optional<QString> problem = Feed(*receiver, input, o.autoSlant ? &kept : nullptr))
        return Fail(*problem);
    if (o.autoSlant) {
        // Measured on the first pass, which ran with the --slant value; when --auto-slant is
        // given, that value is 0.
        const std::optional<double> error = receiver->receiver.chain.Slant.MeasureColumnError();
        if (!error) return Fail(QStringLiteral("cannot measure the slant: too little Feld Hell text"));
        const int factor = SlantFactorFor(*error, 0);
        // For a measured error of 0.0012 this prints "+0.120 %".
        std::fprintf(stderr, "vestra-cli decode: slant factor %d (columns %+.3f %% long)\n", factor, *error * 100);
        receiver = std::make_unique<Terminal>(TerminalPorts{&op, nullptr, nullptr});
        SetUpReceiver(*receiver, o, factor);
        // The kept capture is already read, so this pass cannot fail on input.
        Feed(*receiver, kept);
    }
    const Terminal& terminal = *receiver;

    // Both pictures are written to temporary files and put in place only
    // when both are complete; a failure leaves any old file as it was.
    QSaveFile hell;
    QSaveFile waterfall;
    QString error;
    Write(terminal.receiver.HellImage(), o.output, hell);
    if (!o.waterfall.isEmpty()) Write(terminal.receiver.WaterfallImage(), o.waterfall, waterfall);
    // The Hell picture is committed first; if the waterfall then cannot be committed, the file
    // just put in place at --out is removed.
    if (!CommitSaveFile(hell, &error)) return Fail(QStringLiteral("cannot write %1: %2").arg(o.output, error));
    if (!o.waterfall.isEmpty() && !CommitSaveFile(waterfall, &error)) {
        QFile::remove(o.output);
        return Fail(QStringLiteral("cannot write %1: %2").arg(o.waterfall, error));
    }
    return 0;
}

}  // namespace vestra::cli
