#include "core/terminal/Terminal.h"
#include "core/settings/SaveFile.h"
#include "cli/CaptureInput.h"
#include "cli/Commands.h"
#include "cli/OutputPath.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

namespace vestra::cli {

namespace {

constexpr int CaptureBlock = 768;

struct DecodeOptions {
    int mode = -1;
    float frequency = 1300;
    bool small = false;
    bool agc = false;
    int width = 800;
    int height = 400;
    QString palette;
    QString waterfall;
    QString input;
    QString output;
};

int ModeByName(const QString& name)
{
    static const char* const names[] = {"feld",  "psk105", "psk245", "fsk105",  "fsk245",
                                        "duplo", "cmt",    "cw",     "msduplo", "hell80"};
    static_assert(std::size(names) == ModeCount);
    for (int i = 0; i < ModeCount; ++i)
        if (name == QLatin1String(names[i])) return i;
    return -1;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "vestra-cli decode: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Parses the arguments; on a problem returns its one-line description.
std::optional<QString> Parse(const QStringList& args, DecodeOptions& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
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
            if (o.mode < 0)
                problem =
                    QStringLiteral("--mode needs one of feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo hell80");
        } else if (a == QLatin1String("--freq")) {
            const std::optional<QString> v = value();
            bool ok = false;
            // Checked as the single-precision value the tuning receives:
            // 2699.99999 becomes 2700, which the tuning would refuse.
            const float f = v ? static_cast<float>(v->toDouble(&ok)) : 0;
            if (!ok || !(f > 100 && f < 2700))
                problem = QStringLiteral("--freq needs a frequency above 100 and below 2700 Hz");
            o.frequency = f;
        } else if (a == QLatin1String("--small")) {
            o.small = true;
        } else if (a == QLatin1String("--agc")) {
            o.agc = true;
        } else if (a == QLatin1String("--width")) {
            problem = number(16, 16384, &o.width);
        } else if (a == QLatin1String("--height")) {
            problem = number(16, 16384, &o.height);
        } else if (a == QLatin1String("--palette") || a == QLatin1String("--waterfall") ||
                   a == QLatin1String("--out")) {
            const std::optional<QString> v = value();
            if (!v || v->isEmpty())
                problem = a + QStringLiteral(" needs a file name");
            else
                (a == QLatin1String("--palette") ? o.palette
                 : a == QLatin1String("--out")   ? o.output
                                                 : o.waterfall) = *v;
        } else if (a.startsWith(QLatin1String("--"))) {
            problem = QStringLiteral("unknown option ") + a;
        } else if (o.input.isEmpty()) {
            o.input = a;
        } else {
            problem = QStringLiteral("more than one input file given");
        }
        if (problem) return problem;
    }
    if (o.mode < 0) return QStringLiteral("--mode is required");
    if (o.input.isEmpty()) return QStringLiteral("no input WAV file given");
    if (o.output.isEmpty()) return QStringLiteral("--out is required");
    if (!o.palette.isEmpty() && !QFileInfo(o.palette).isFile())
        return QStringLiteral("cannot find the palette file ") + o.palette;
    if (auto problem = CheckOutputPath(QStringLiteral("--out"), o.output, {o.input, o.palette})) return problem;
    if (!o.waterfall.isEmpty())
        if (auto problem = CheckOutputPath(QStringLiteral("--waterfall"), o.waterfall, {o.input, o.palette, o.output}))
            return problem;
    if (!o.waterfall.isEmpty() && o.waterfall == o.output)
        return QStringLiteral("--waterfall and --out name the same file");
    return std::nullopt;
}

// Collects what the core would show in message boxes.
class CollectingOperator : public OperatorInterface {
public:
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { messages << text; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QStringList messages;
};

// Writes the picture beside `path`; CommitSaveFile puts it in place. The
// PNG is made in memory first, so a write error reaches only this check.
void Write(const QImage& image, const QString& path, QSaveFile& file)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const bool encoded = image.save(&buffer, "PNG");
    file.setFileName(path);
    if (OpenSaveFile(file) && (!encoded || file.write(png) != png.size()) && file.error() == QFileDevice::NoError)
        file.cancelWriting();
}

}  // namespace

int RunDecode(const QStringList& args)
{
    DecodeOptions o;
    if (const std::optional<QString> problem = Parse(args, o)) {
        Fail(*problem + QStringLiteral(" (see vestra-cli --help)"));
        return 2;
    }
    CaptureInput input;
    if (const std::optional<QString> problem = input.Open(o.input)) return Fail(*problem);

    CollectingOperator op;
    Terminal terminal(TerminalPorts{&op, nullptr, nullptr});
    terminal.SetProgramFolder(QCoreApplication::applicationDirPath());
    Settings& s = terminal.settings;
    s.ComputerSpeed = 2;
    s.BigDisplay = !o.small;
    s.AGCEnabled = o.agc;
    s.FFTEnabled = !o.waterfall.isEmpty();
    s.Frequency = o.frequency;
    terminal.StartHellImage(o.width, o.height);
    terminal.SetWaterfallImageSize(ReceiveChain::WaterfallDefaultWidth, o.height);
    terminal.ResizeWaterfallAnalyzer();
    terminal.ApplyAgcRelease();
    if (!o.palette.isEmpty()) terminal.LoadPalette(o.palette);
    terminal.EditFreq = FormatFrequency(o.frequency);
    terminal.SwitchMode(o.mode);
    if (!op.messages.isEmpty()) return Fail(op.messages.front());

    // The receive chain takes capture-sized blocks, as from the sound card.
    std::vector<uint8_t> pending;
    std::vector<uint8_t> block;
    for (;;) {
        if (const std::optional<QString> problem = input.Next(block)) return Fail(*problem);
        pending.insert(pending.end(), block.begin(), block.end());
        const bool ended = block.empty();
        size_t used = 0;
        while (pending.size() - used >= CaptureBlock || (ended && used < pending.size())) {
            const size_t n = std::min<size_t>(CaptureBlock, pending.size() - used);
            terminal.ProcessAudioBlock(pending.data() + used, static_cast<int>(n), true);
            used += n;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
        if (ended) break;
    }

    // Both pictures are written to temporary files and put in place only
    // when both are complete; a failure leaves any old file as it was.
    QSaveFile hell;
    QSaveFile waterfall;
    QString error;
    Write(terminal.HellImage(), o.output, hell);
    if (!o.waterfall.isEmpty()) Write(terminal.WaterfallImage(), o.waterfall, waterfall);
    if (!CommitSaveFile(hell, &error)) return Fail(QStringLiteral("cannot write %1: %2").arg(o.output, error));
    if (!o.waterfall.isEmpty() && !CommitSaveFile(waterfall, &error)) {
        QFile::remove(o.output);
        return Fail(QStringLiteral("cannot write %1: %2").arg(o.waterfall, error));
    }
    return 0;
}

}  // namespace vestra::cli
