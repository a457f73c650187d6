#include "core/settings/ProgramFolders.h"
#include "core/terminal/Terminal.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <sndfile.h>
#include <soxr.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace vestra::cli {

namespace {

constexpr int CaptureRate = 11025;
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
    static const char* const names[] = {"feld",  "psk105", "psk245", "fsk105", "fsk245",
                                        "duplo", "cmt",    "cw",     "msduplo"};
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
                problem = QStringLiteral("--mode needs one of feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo");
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
    return std::nullopt;
}

// The whole file as mono floats at its own rate.
std::optional<QString> ReadWav(const QString& path, std::vector<float>& mono, int* rate)
{
    SF_INFO info = {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        return QStringLiteral("%1 holds no audio").arg(path);
    }
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    mono.assign(static_cast<size_t>(read), 0.0f);
    for (sf_count_t i = 0; i < read; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += frames[i * info.channels + c];
        mono[i] = sum / info.channels;
    }
    *rate = info.samplerate;
    return std::nullopt;
}

// Converts to the capture format: 11025 per second, unsigned 8 bit.
std::optional<QString> ToCaptureFormat(const std::vector<float>& in, int rate, std::vector<uint8_t>& out)
{
    std::vector<float> resampled;
    const std::vector<float>* samples = &in;
    if (rate != CaptureRate && !in.empty()) {
        resampled.resize(static_cast<size_t>(std::ceil(in.size() * double(CaptureRate) / rate)) + 16);
        size_t produced = 0;
        const soxr_error_t error = soxr_oneshot(rate, CaptureRate, 1, in.data(), in.size(), nullptr, resampled.data(),
                                                resampled.size(), &produced, nullptr, nullptr, nullptr);
        if (error) return QStringLiteral("cannot convert the sample rate: %1").arg(QString::fromLatin1(error));
        resampled.resize(produced);
        samples = &resampled;
    }
    out.resize(samples->size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(std::clamp(std::lround((*samples)[i] * 128.0f + 128.0f), 0L, 255L));
    return std::nullopt;
}

// Collects what the core would show in message boxes.
class CollectingOperator : public OperatorInterface {
public:
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { messages << text; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QStringList messages;
};

bool Save(const QImage& image, const QString& path, QSaveFile& file)
{
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG");
}

}  // namespace

int RunDecode(const QStringList& args)
{
    DecodeOptions o;
    if (const std::optional<QString> problem = Parse(args, o)) {
        Fail(*problem + QStringLiteral(" (see vestra-cli --help)"));
        return 2;
    }
    std::vector<float> mono;
    int rate = 0;
    if (const std::optional<QString> problem = ReadWav(o.input, mono, &rate)) return Fail(*problem);
    std::vector<uint8_t> capture;
    if (const std::optional<QString> problem = ToCaptureFormat(mono, rate, capture)) return Fail(*problem);

    CollectingOperator op;
    Terminal terminal(TerminalPorts{&op, nullptr, nullptr});
    terminal.SetProgramFolder(LocateProgramFolders(QCoreApplication::applicationDirPath()).data);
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

    for (size_t i = 0; i < capture.size(); i += CaptureBlock)
        terminal.ProcessAudioBlock(capture.data() + i,
                                   static_cast<int>(std::min<size_t>(CaptureBlock, capture.size() - i)), true);

    // Both pictures are written to temporary files and put in place only
    // when both are complete.
    QSaveFile hell;
    QSaveFile waterfall;
    if (!Save(terminal.HellImage(), o.output, hell)) return Fail(QStringLiteral("cannot write ") + o.output);
    if (!o.waterfall.isEmpty() && !Save(terminal.WaterfallImage(), o.waterfall, waterfall))
        return Fail(QStringLiteral("cannot write ") + o.waterfall);
    if (!hell.commit()) return Fail(QStringLiteral("cannot write ") + o.output);
    if (!o.waterfall.isEmpty() && !waterfall.commit()) {
        QFile::remove(o.output);
        return Fail(QStringLiteral("cannot write ") + o.waterfall);
    }
    return 0;
}

}  // namespace vestra::cli
