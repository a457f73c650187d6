// Round trips through the whole terminal: text is queued and synthesised one
// buffer per character, as the transmitter plays it, and the audio is fed in
// capture-sized blocks to a second terminal whose receive strip must show the
// rendered glyphs again.
#include "core/terminal/Terminal.h"
#include "core/tx/GlyphRenderer.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace vestra {
namespace {

constexpr int Rows = 14;
constexpr int CaptureBlock = 768;
constexpr double CmtBinHz = 5512.5 / 512;
constexpr double CmtToneHz = 17.5;
constexpr int CmtPaintedCentre = 16;  // painted row of the tuned frequency
constexpr int CmtSamplesPerPaintedColumn = 256;

// A strip pixel counts as ink from mid-grey on: the default palette (and
// the C/MT painter) shows level v as grey 255 - v, and full ink paints black.
constexpr int InkThreshold = 128;

// Tail of silence after the text, so that the receive filters empty out.
constexpr int TailSamples = 3000;

struct Station {
    test::FakeOperator op;
    test::FakeClock clock;
    test::FakeView view;
    std::unique_ptr<Terminal> terminal;
};

// A terminal with the shipped filters of the fastest computer setting, tuned
// to 1000 Hz, small display (one strip pixel per received pixel), waterfall
// off, default grey palette, no AGC and a fixed level (the capture levels of
// the cases are chosen for it).
std::unique_ptr<Station> NewStation(int mode, MsSpeed speed)
{
    auto s = std::make_unique<Station>();
    s->terminal = std::make_unique<Terminal>(TerminalPorts{&s->op, &s->clock, &s->view});
    Terminal& t = *s->terminal;
    t.SetProgramFolder(QStringLiteral(VESTRA_BINARY_DIR));
    t.settings.ComputerSpeed = 2;
    t.settings.BigDisplay = false;
    t.settings.FFTEnabled = false;
    t.settings.AGCEnabled = false;
    t.settings.AutoLevel = false;
    t.receiver.StartHellImage(1600, 400);
    t.modes.EditFreq = QStringLiteral("1000");
    t.modes.MeteorScatter = speed;
    t.modes.SwitchMode(mode);
    return s;
}

// The transmit path of the encoder: queue the text, then one buffer per
// character until the queue is empty.
std::vector<uint8_t> Transmit(Terminal& t, const QByteArray& text)
{
    t.sound.TransmitRunning = true;  // no sound card to start
    t.transmitter.SendString(text, true);
    std::vector<uint8_t> audio, buffer;
    while (t.transmitter.ProduceTransmitBuffer(buffer)) audio.insert(audio.end(), buffer.begin(), buffer.end());
    audio.insert(audio.end(), TailSamples, 128);
    return audio;
}

// The capture: the transmitted audio at `level` times its amplitude, plus
// white Gaussian noise of deviation `noise` (sample steps), in 8 bits.
void Receive(Terminal& t, std::vector<uint8_t> audio, double level, double noise)
{
    std::mt19937 random(1234);
    std::normal_distribution<double> gauss(0, noise > 0 ? noise : 1);
    for (uint8_t& s : audio) {
        const double v = 128 + level * (s - 128) + (noise > 0 ? gauss(random) : 0);
        s = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    for (size_t i = 0; i < audio.size(); i += CaptureBlock)
        t.receiver.ProcessAudioBlock(audio.data() + i,
                                     static_cast<int>(std::min<size_t>(CaptureBlock, audio.size() - i)), true);
}

// Ink of the glyph canvas, per column, rows 0..14, for every character the
// queue sends (the text and the space that ends it).
std::vector<std::array<bool, 15>> GlyphColumns(const QByteArray& sent, const QString& face, bool evenWidth)
{
    GlyphRenderer renderer;
    TransmitFont font;
    font.name = face;
    std::vector<std::array<bool, 15>> columns;
    for (char c : sent) {
        int width = renderer.Draw(static_cast<unsigned char>(c), font);
        if (evenWidth) width += width % 2;
        for (int x = 0; x < width; ++x) {
            std::array<bool, 15> column{};
            for (int y = 0; y < 15; ++y) column[static_cast<size_t>(y)] = renderer.Red(x, y) < 128;
            columns.push_back(column);
        }
    }
    return columns;
}

// What went on the air, as a sequence of equal time steps each carrying one
// ink flag per channel (one channel for the single-tone modes, two for
// Duplo, fourteen tones for C/MT).
struct AirStream {
    double samplesPerStep = 0;
    std::vector<std::vector<bool>> steps;
};

// What the strip shows, in receive order, as darkness 0 (white) to 255
// (black) per channel, and the audio samples each step spans.
struct StripStream {
    double samplesPerStep = 0;
    std::vector<std::vector<int>> steps;
};

int Darkness(const QImage& image, int x, int y)
{
    return 255 - qGreen(image.pixel(x, y));
}

struct Match {
    double ink = 0;         // share of ink steps shown dark
    double background = 0;  // share of background steps shown light
    double lag = 0;         // audio samples from the air to the strip
};

// Compares the strip with the air stream delayed by each lag in the range and
// keeps the best: the receive filters delay the picture by an amount the
// test does not assume. A strip step is ink when its darkness reaches
// `threshold`.
Match BestMatch(const AirStream& air, const StripStream& strip, int threshold, double maxLag)
{
    const double airLength = static_cast<double>(air.steps.size()) * air.samplesPerStep;
    Match best;
    for (double lag = -2 * strip.samplesPerStep; lag <= maxLag; lag += strip.samplesPerStep / 4) {
        int inkSeen = 0, inkTotal = 0, backgroundSeen = 0, backgroundTotal = 0;
        for (size_t n = 0; n < strip.steps.size(); ++n) {
            const double t = (static_cast<double>(n) + 0.5) * strip.samplesPerStep - lag;
            if (t < 0 || t >= airLength) continue;
            const std::vector<bool>& expected = air.steps[static_cast<size_t>(t / air.samplesPerStep)];
            for (size_t ch = 0; ch < expected.size(); ++ch) {
                const bool dark = strip.steps[n][ch] >= threshold;
                if (expected[ch]) {
                    ++inkTotal;
                    inkSeen += dark;
                } else {
                    ++backgroundTotal;
                    backgroundSeen += !dark;
                }
            }
        }
        if (inkTotal == 0 || backgroundTotal == 0) continue;
        const Match m{double(inkSeen) / inkTotal, double(backgroundSeen) / backgroundTotal, lag};
        if (m.ink + m.background > best.ink + best.background) best = m;
    }
    return best;
}

struct Case {
    const char* name;
    int mode;
    MsSpeed speed;
    double level;  // capture amplitude relative to the transmitted one
    double snrDb;  // carrier to noise in 2500 Hz; above 99: no noise
    double floor;  // least share of the ink steps, and of the background steps, shown right
};

// Noise deviation for a carrier of amplitude `amplitude` at `snrDb` in
// 2500 Hz: white noise spreads its variance evenly from 0 to 5512.5 Hz (half
// the sampling rate), so 2500 Hz hold 2500 / 5512.5 of it.
double NoiseDeviation(double amplitude, double snrDb)
{
    if (snrDb > 99) return 0;
    const double carrierPower = amplitude * amplitude / 2;
    return std::sqrt(carrierPower / std::pow(10, snrDb / 10) / (2500 / 5512.5));
}

// Audio samples per strip pixel: the receive pixel clock of each demodulator.
double StripStepSamples(int mode, int samplesPerPixel)
{
    switch (mode) {
        case ModeFeld:
        case ModeCw:
            return samplesPerPixel;
        case ModeDuplo:
            return 90;
        case ModeMsDuplo:
            return 2;
        case ModeHell80:
            return 22.5;
        case ModeCmt:
            return CmtSamplesPerPaintedColumn;
        default:
            return 45;
    }
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class Loopback : public testing::TestWithParam<Case> {};

// Air stream of the Hell modes, from the glyph canvas as each mode reads it.
AirStream AirOf(const Case& c, const QByteArray& sent, int samplesPerPixel)
{
    AirStream air;
    auto add = [&air](std::vector<bool> step) { air.steps.push_back(std::move(step)); };
    switch (c.mode) {
        case ModePsk105:
        case ModeFsk105: {
            // Six pixels of 105 samples per column, every other row of the
            // 7x7 face: the even rows 12..2 or the odd rows 11..1.
            air.samplesPerStep = 105;
            const int bottom = c.mode == ModePsk105 ? 12 : 11;
            for (const auto& column : GlyphColumns(sent, Feld7x7FaceName, false))
                for (int y = bottom; y >= bottom - 10; y -= 2) add({column[static_cast<size_t>(y)]});
            return air;
        }
        case ModeDuplo: {
            // The low tone carries the even columns, the high tone the odd ones.
            air.samplesPerStep = 90;
            const auto columns = GlyphColumns(sent, FeldNarrFaceName, true);
            for (size_t x = 0; x + 1 < columns.size(); x += 2)
                for (int y = Rows - 1; y >= 0; --y)
                    add({columns[x][static_cast<size_t>(y)], columns[x + 1][static_cast<size_t>(y)]});
            return air;
        }
        case ModeCmt: {
            // One column of 705 samples; tone t carries row 14 - t.
            air.samplesPerStep = 705;
            for (const auto& column : GlyphColumns(sent, FeldNarrFaceName, false)) {
                std::vector<bool> tones(Rows);
                for (int t = 0; t < Rows; ++t) tones[static_cast<size_t>(t)] = column[static_cast<size_t>(14 - t)];
                add(tones);
            }
            return air;
        }
        default:
            air.samplesPerStep = StripStepSamples(c.mode, samplesPerPixel);
            for (const auto& column : GlyphColumns(sent, FeldNarrFaceName, false))
                for (int y = Rows - 1; y >= 0; --y) add({column[static_cast<size_t>(y)]});
            return air;
    }
}

// The upper copy of each strip column, pixels in the order they were
// painted: the first pixel lands on the top row of column 0, then every
// column fills from its bottom row up. Duplo paints its two channels side by
// side, low tone left.
StripStream SingleStrip(const Terminal& t, int channels, double samplesPerStep, bool big = false)
{
    const QImage& image = t.receiver.HellImage();
    // The big display paints every pixel 2 x 1 and twice the rows.
    const int height = big ? 2 * Rows : Rows;
    const int width = big ? 2 : 1;
    const int top = image.height() - 2 * height;
    StripStream strip;
    strip.samplesPerStep = samplesPerStep;
    auto read = [&](int x, int r) {
        std::vector<int> step;
        for (int ch = 0; ch < channels; ++ch) step.push_back(Darkness(image, x + ch * width, top + r));
        strip.steps.push_back(step);
    };
    read(0, 0);
    for (int x = channels * width; x < t.receiver.chain.display.ColumnX; x += channels * width)
        for (int r = height - 1; r >= 0; --r) read(x, r);
    return strip;
}

// C/MT columns, each tone read on the painted row nearest its frequency
// (row 16 is the tuned frequency, one row per analyser bin).
StripStream CmtStrip(const Terminal& t)
{
    const QImage& image = t.receiver.HellImage();
    StripStream strip;
    strip.samplesPerStep = CmtSamplesPerPaintedColumn;
    for (int x = 0; x < t.receiver.chain.display.ColumnX; ++x) {
        std::vector<int> tones;
        for (int tone = 0; tone < Rows; ++tone) {
            const int row = static_cast<int>(std::lround(CmtPaintedCentre + (tone - 7) * CmtToneHz / CmtBinHz));
            tones.push_back(Darkness(image, x, image.height() - row));
        }
        strip.steps.push_back(tones);
    }
    return strip;
}

TEST_P(Loopback, StripShowsTheSentGlyphs)
{
    const Case& c = GetParam();
    const QByteArray text = "HELLO 73";
    auto tx = NewStation(c.mode, c.speed);
    auto rx = NewStation(c.mode, c.speed);
    ASSERT_TRUE(rx->op.messages.empty()) << rx->op.messages.front().text.toStdString();
    Receive(*rx->terminal, Transmit(*tx->terminal, text), c.level, NoiseDeviation(127 * c.level, c.snrDb));

    const AirStream air = AirOf(c, text + ' ', tx->terminal->modes.SamplesPerPixel);
    const double stripStep = StripStepSamples(c.mode, rx->terminal->modes.SamplesPerPixel);
    const StripStream strip = c.mode == ModeCmt ? CmtStrip(*rx->terminal)
                                                : SingleStrip(*rx->terminal, c.mode == ModeDuplo ? 2 : 1, stripStep);
    // The receive filters delay the picture by up to a few columns.
    const double maxLag = 3.0 * (c.mode == ModeCmt ? 1 : Rows) * air.samplesPerStep;
    const Match m = BestMatch(air, strip, InkThreshold, maxLag);
    RecordProperty("ink", std::to_string(m.ink));
    RecordProperty("background", std::to_string(m.background));
    EXPECT_GE(m.ink, c.floor) << "background " << m.background << ", lag " << m.lag << " samples";
    EXPECT_GE(m.background, c.floor) << "ink " << m.ink << ", lag " << m.lag << " samples";
}

// Capture levels: a quarter of full scale, at which a steady carrier paints
// about twice full black, so that the thinnest strokes (two pixels, which
// the 122 Hz Feld filter passes at about half height) still reach mid-grey.
// Duplo splits its amplitude over two tones, so it is taken at half scale;
// the C/MT painter has a fixed scale that only full level fills.
const Case Cases[] = {
    {"Feld", ModeFeld, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"FeldNoisy", ModeFeld, MsSpeed::Disabled, 0.25, 3, 0.85},
    {"FeldEighth", ModeFeld, MsSpeed::Eighth, 0.25, 100, 0.9},
    {"Feld5X", ModeFeld, MsSpeed::X5, 0.25, 100, 0.9},
    {"Feld9X", ModeFeld, MsSpeed::X9, 0.25, 100, 0.9},
    {"Psk105", ModePsk105, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"Psk245", ModePsk245, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"Psk245Noisy", ModePsk245, MsSpeed::Disabled, 0.25, 0, 0.85},
    {"Fm105", ModeFsk105, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"Fm245", ModeFsk245, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"Duplo", ModeDuplo, MsSpeed::Disabled, 0.5, 100, 0.9},
    {"Cmt", ModeCmt, MsSpeed::Disabled, 1, 100, 0.9},
    // The MS-Duplo receiver decides every pixel from one pair of
    // consecutive half-rate samples, without a filter: its product reduces to
    // the sign agreement of the two samples, which a 700 Hz (ink) tone gives
    // three times in four and a 2056 Hz (background) tone once in four. So a
    // clean signal paints about 75 % of the cells right, and no more.
    {"MsDuplo", ModeMsDuplo, MsSpeed::X10, 0.25, 100, 0.65},
    {"Hell80", ModeHell80, MsSpeed::Disabled, 0.25, 100, 0.9},
    {"Hell80Noisy", ModeHell80, MsSpeed::Disabled, 0.25, 0, 0.9},
};

INSTANTIATE_TEST_SUITE_P(EveryHellMode, Loopback, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct LevelCase {
    double dbfs;  // peak of the capture relative to full scale
    bool big;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.dbfs << " dBFS" << (c.big ? " big" : " small");
}

class FeldLevel : public testing::TestWithParam<LevelCase> {};

// With the default settings (automatic level on) Feld Hell reads at every
// sensible input level: loud enough to bloom into the gaps, or weak enough
// to fade, without the automatic level.
TEST_P(FeldLevel, EveryGlyphCellReads)
{
    const LevelCase& c = GetParam();
    const QByteArray text = "DE HELLO 73";
    auto tx = NewStation(ModeFeld, MsSpeed::Disabled);
    auto rx = NewStation(ModeFeld, MsSpeed::Disabled);
    Terminal& t = *rx->terminal;
    const Settings defaults;
    t.settings.AutoLevel = defaults.AutoLevel;
    t.settings.AGCEnabled = defaults.AGCEnabled;
    t.settings.BigDisplay = c.big;
    ASSERT_TRUE(t.settings.AutoLevel);
    // The transmitter's peak is full scale.
    Receive(t, Transmit(*tx->terminal, text), std::pow(10, c.dbfs / 20), 0);

    const AirStream air = AirOf({"", ModeFeld, MsSpeed::Disabled, 1, 100, 0}, text + ' ', 45);
    const StripStream strip = SingleStrip(t, 1, c.big ? 22.5 : 45, c.big);
    const Match m = BestMatch(air, strip, InkThreshold, 3.0 * Rows * air.samplesPerStep);
    EXPECT_GE(m.ink, 0.9) << "background " << m.background << ", lag " << m.lag;
    EXPECT_GE(m.background, 0.9) << "ink " << m.ink << ", lag " << m.lag;
}

INSTANTIATE_TEST_SUITE_P(InputLevels, FeldLevel,
                         testing::Values(LevelCase{0, false}, LevelCase{-6, false}, LevelCase{-12, false},
                                         LevelCase{-18, false}, LevelCase{-24, false}, LevelCase{-30, false},
                                         LevelCase{0, true}, LevelCase{-6, true}, LevelCase{-12, true},
                                         LevelCase{-18, true}, LevelCase{-24, true}, LevelCase{-30, true}));

// Starts the strip afresh: white, painting from its first column.
void ClearStrip(Terminal& t)
{
    t.receiver.StartHellImage(1, 1);
    t.receiver.StartHellImage(1600, 400);
    t.receiver.chain.display.ColumnX = 0;
    t.receiver.chain.display.RowIndex = 0;
}

struct AfcCase {
    const char* name;
    int mode;
    double offsetHz;  // of the sender from the receiver's tuning
};

void PrintTo(const AfcCase& c, std::ostream* os)
{
    *os << c.name;
}

class AfcLoopback : public testing::TestWithParam<AfcCase> {};

// With the frequency control on, a mistuned station reads once the control
// has found it (a few seconds of lead-in), and the tuning ends near it: FM
// Hell's second tone lies on the filter's edge, which pulls its estimate in
// by a few hertz, well within the 10 Hz that FM Hell 105 reads through.
TEST_P(AfcLoopback, MistunedStationReads)
{
    const AfcCase& c = GetParam();
    const QByteArray text = "HELLO 73";
    auto tx = NewStation(c.mode, MsSpeed::Disabled);
    tx->terminal->modes.SetEditFreqText(QString::number(1000 + c.offsetHz));
    auto rx = NewStation(c.mode, MsSpeed::Disabled);
    Terminal& t = *rx->terminal;
    t.modes.SetAfc(true);
    Receive(t, Transmit(*tx->terminal, "RYRYRYRY DE TEST "), 0.25, 20);
    ClearStrip(t);
    Receive(t, Transmit(*tx->terminal, text), 0.25, 20);
    EXPECT_NEAR(t.settings.Frequency, 1000 + c.offsetHz, 5);

    const AirStream air = AirOf({"", c.mode, MsSpeed::Disabled, 0.25, 20, 0}, text + ' ', 45);
    const StripStream strip = SingleStrip(t, 1, 45);
    const Match m = BestMatch(air, strip, InkThreshold, 3.0 * Rows * air.samplesPerStep);
    EXPECT_GE(m.ink, 0.85) << "background " << m.background << ", lag " << m.lag;
    EXPECT_GE(m.background, 0.85) << "ink " << m.ink << ", lag " << m.lag;
}

INSTANTIATE_TEST_SUITE_P(Mistuned, AfcLoopback,
                         testing::Values(AfcCase{"Fm105Above", ModeFsk105, 20}, AfcCase{"Fm105Below", ModeFsk105, -20},
                                         AfcCase{"Fm245Above", ModeFsk245, 20}, AfcCase{"Fm245Below", ModeFsk245, -20},
                                         AfcCase{"FeldAbove", ModeFeld, 40}, AfcCase{"FeldBelow", ModeFeld, -40}),
                         [](const testing::TestParamInfo<AfcCase>& info) { return std::string(info.param.name); });

// The audio as a receiver whose sample clock runs `error` slow records it:
// every second of the sender takes 1 + error seconds of samples.
std::vector<uint8_t> Stretched(const std::vector<uint8_t>& audio, double error)
{
    std::vector<uint8_t> out;
    for (double position = 0; position + 1 < static_cast<double>(audio.size()); position += 1 / (1 + error)) {
        const size_t i = static_cast<size_t>(position);
        const double f = position - static_cast<double>(i);
        out.push_back(static_cast<uint8_t>(std::lround(audio[i] * (1 - f) + audio[i + 1] * f)));
    }
    return out;
}

struct SlantCase {
    double clockError;
    bool big;
};

void PrintTo(const SlantCase& c, std::ostream* os)
{
    *os << c.clockError * 100 << " %" << (c.big ? " big" : " small");
}

class SlantLoopback : public testing::TestWithParam<SlantCase> {};

// About 20 s of Feld Hell from a sender whose clock is 0.5 % off: the
// measured factor leaves at most 0.05 % of clock error (a drift under one
// pixel in 140 columns), and the text received with it reads.
TEST_P(SlantLoopback, MeasuredFactorStraightensTheText)
{
    const SlantCase& c = GetParam();
    const QByteArray text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789";
    auto tx = NewStation(ModeFeld, MsSpeed::Disabled);
    const std::vector<uint8_t> audio = Stretched(Transmit(*tx->terminal, text), c.clockError);
    auto measuring = NewStation(ModeFeld, MsSpeed::Disabled);
    measuring->terminal->settings.BigDisplay = c.big;
    Receive(*measuring->terminal, audio, 0.25, 0);
    const std::optional<int> factor = measuring->terminal->receiver.MeasureSlant();
    ASSERT_TRUE(factor.has_value());
    EXPECT_EQ(measuring->terminal->settings.SlantCorrection, *factor);
    EXPECT_NEAR(SlantRatio(*factor) * (1 + c.clockError), 1, 0.0005) << "factor " << *factor;

    auto rx = NewStation(ModeFeld, MsSpeed::Disabled);
    rx->terminal->settings.SlantCorrection = *factor;
    rx->terminal->receiver.ApplySlantSetting();
    Receive(*rx->terminal, audio, 0.25, 0);
    const AirStream air = AirOf({"", ModeFeld, MsSpeed::Disabled, 0.25, 100, 0}, text + ' ', 45);
    const Match m = BestMatch(air, SingleStrip(*rx->terminal, 1, 45), InkThreshold, 3.0 * Rows * 45);
    EXPECT_GE(m.ink, 0.9) << "background " << m.background;
    EXPECT_GE(m.background, 0.9) << "ink " << m.ink;
}

INSTANTIATE_TEST_SUITE_P(ClockErrors, SlantLoopback,
                         testing::Values(SlantCase{0.005, false}, SlantCase{-0.005, false}, SlantCase{0.005, true},
                                         SlantCase{-0.005, true}));

// Every printable Windows-1252 character goes out as its own glyph, never
// as the hollow box of an unknown one, and comes back on the strip.
TEST(PrintableLoopback, EveryPrintableCharacterIsSentAndReceivedAsItsGlyph)
{
    QByteArray printable;
    for (int c = 33; c <= 255; ++c)
        if (c != '$' && c != '|' && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            printable.append(static_cast<char>(c));  // "$" starts a macro, "|" is the tune carrier

    GlyphRenderer renderer;
    auto canvas = [&renderer](unsigned char c, const QString& face) {
        std::vector<int> pixels;
        const int width = renderer.Draw(c, TransmitFont{face});
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < Rows; ++y) pixels.push_back(renderer.Red(x, y));
        return pixels;
    };
    for (const QString& face : {FeldNarrFaceName, Feld7x7FaceName}) {
        const std::vector<int> box = canvas(0x81, face);
        for (const char c : printable)
            EXPECT_NE(canvas(static_cast<unsigned char>(c), face), box) << face.toStdString() << " " << int(uint8_t(c));
    }

    // The strip must show the sent glyphs clearly better than it would show
    // the same number of hollow boxes.
    const Case feld{"Feld", ModeFeld, MsSpeed::Disabled, 0.25, 100, 0.9};
    for (qsizetype start = 0; start < printable.size(); start += 40) {
        const QByteArray text = printable.mid(start, 40);
        auto tx = NewStation(feld.mode, feld.speed);
        auto rx = NewStation(feld.mode, feld.speed);
        tx->terminal->settings.ForceUppercase = false;  // small letters go out as typed
        Receive(*rx->terminal, Transmit(*tx->terminal, text), feld.level, 0);
        const StripStream strip =
            SingleStrip(*rx->terminal, 1, StripStepSamples(feld.mode, rx->terminal->modes.SamplesPerPixel));
        auto score = [&](const QByteArray& sent) {
            const AirStream air = AirOf(feld, sent + ' ', tx->terminal->modes.SamplesPerPixel);
            const Match m = BestMatch(air, strip, InkThreshold, 3.0 * Rows * air.samplesPerStep);
            return (m.ink + m.background) / 2;
        };
        const double glyphs = score(text);
        const double boxes = score(QByteArray(text.size(), '\x81'));
        EXPECT_GE(glyphs, 0.7) << "from character " << start;
        EXPECT_GT(glyphs, boxes + 0.1) << "from character " << start;
    }
}

// Runs of key-down (true) and key-up of a CW strip, in strip pixels, from
// the first key-down to the last.
std::vector<std::pair<bool, int>> KeyingRuns(const StripStream& strip)
{
    int peak = 0;
    for (const auto& step : strip.steps) peak = std::max(peak, step[0]);
    // Half the key-down level marks the middle of each shaped edge.
    const int threshold = peak / 2;
    std::vector<std::pair<bool, int>> runs;
    for (const auto& step : strip.steps) {
        const bool down = step[0] >= threshold;
        if (runs.empty() && !down) continue;
        if (!runs.empty() && runs.back().first == down)
            ++runs.back().second;
        else
            runs.push_back({down, 1});
    }
    if (!runs.empty() && !runs.back().first) runs.pop_back();
    return runs;
}

// Runs of the Morse code in dot units: dot 1, dash 3, each followed by 1 of
// silence; a space (code " ") is 3 of silence; every character ends with 2
// more. So letters are 3 apart and words 8.
std::vector<std::pair<bool, double>> MorseRuns(const std::vector<const char*>& letters)
{
    std::vector<std::pair<bool, double>> runs;
    auto add = [&runs](bool down, double units) {
        if (!runs.empty() && runs.back().first == down)
            runs.back().second += units;
        else
            runs.push_back({down, units});
    };
    for (const char* code : letters) {
        for (const char* symbol = code; *symbol; ++symbol) {
            if (*symbol == ' ') {
                add(false, 3);
                continue;
            }
            add(true, *symbol == '.' ? 1 : 3);
            add(false, 1);
        }
        add(false, 2);
    }
    while (!runs.empty() && !runs.back().first) runs.pop_back();
    return runs;
}

TEST(CwLoopback, KeyingOnTheStripFollowsTheMorseCode)
{
    auto tx = NewStation(ModeCw, MsSpeed::Disabled);
    auto rx = NewStation(ModeCw, MsSpeed::Disabled);
    tx->terminal->settings.CWSpeedWPM = 22;
    // At this level a steady key-down paints just short of black, so half
    // the strip's peak is half the carrier.
    constexpr double CwLevel = 0.125;
    Receive(*rx->terminal, Transmit(*tx->terminal, "CQ DE"), CwLevel, 0);

    // A dot is two CW pixels of floor(floor(661500 / (47 wpm)) / 2) samples.
    const double dot = 2 * ((661500 / (47 * 22)) / 2);
    const double stripStep = StripStepSamples(ModeCw, rx->terminal->modes.SamplesPerPixel);
    const auto measured = KeyingRuns(SingleStrip(*rx->terminal, 1, stripStep));
    const auto expected = MorseRuns({"-.-.", "--.-", " ", "-..", "."});
    ASSERT_EQ(measured.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(measured[i].first, expected[i].first) << "run " << i;
        EXPECT_NEAR(measured[i].second * stripStep / dot, expected[i].second, 0.15) << "run " << i;
    }
}

}  // namespace
}  // namespace vestra
