// The receive options of `decode`: speeds, AGC release, level, slant and the
// channels of stereo files, run through the built command.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct CliRun {
    int exitCode;
    QByteArray stderrText;
};

// Starts vestra-cli with `command` in front of `args` and waits up to 120 s. Only the exit code
// and standard error are returned.
CliRun RunCli(const QString& command, const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(VESTRA_BINARY_DIR "/vestra-cli"), QStringList{command} + args);
    EXPECT_TRUE(cli.waitForFinished(120000));
    return {cli.exitCode(), cli.readAllStandardError()};
}

// Columns of the strip's upper copy (small display) that hold ink.
int InkColumns(const QImage& image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        // Looks only at rows height-28 to height-15, the upper copy of the small display's
        // 14-pixel strip. A column counts once if any of its pixels has green below 128.
        for (int y = image.height() - 28; y < image.height() - 14 && !ink; ++y) ink = qGreen(image.pixel(x, y)) < 128;
        columns += ink;
    }
    return columns;
}

// Gives each test its own temporary folder. Decode always asks for Feld Hell on a small 1200x100
// strip, with the test's extra options placed before the input and --out.
struct Fixture : testing::Test {
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QImage Decode(const QString& wav, QStringList args)
    {
        const QString png = Path("out.png");
        // Removing the previous picture first means a failed run gives a null QImage, not the
        // picture from the case before.
        QFile::remove(png);
        const CliRun run = RunCli(QStringLiteral("decode"),
                               QStringList{"--mode", "feld", "--small", "--width", "1200", "--height", "100"} + args +
                                   QStringList{wav, "--out", png});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText.constData();
        return QImage(png);
    }
};

// A recording made at one of the Feld Hell speeds reads back at that speed:
// its ink spans as many strip columns as a normal-speed recording does, and
// read at the normal speed it does not.
TEST_F(Fixture, SpeedsReadRecordingsOfTheirSpeed)
{
    const QString normalWav = Path("normal.wav");
    ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--text", "HEH", "--out", normalWav}).exitCode, 0);
    const int normal = InkColumns(Decode(normalWav, {}));
    // The baseline needs real width, or the 25 % and 50 % margins below would be meaningless.
    ASSERT_GT(normal, 10);
    for (const char* speed : {"1/8x", "5x", "9x"}) {
        SCOPED_TRACE(speed);
        const QString wav = Path("speed.wav");
        ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--speed", speed, "--text", "HEH", "--out", wav}).exitCode, 0);
        const int same = InkColumns(Decode(wav, {"--speed", speed}));
        // Read at its own speed, a recording must come within 25 % of the baseline width. Read at
        // normal speed, it must differ from the baseline by at least half.
        EXPECT_NEAR(same, normal, normal * 0.25);
        const int mismatched = InkColumns(Decode(wav, {}));
        EXPECT_FALSE(std::abs(mismatched - normal) < normal * 0.5) << mismatched << " columns";
    }
}

TEST_F(Fixture, AgcReleaseChangesTheAgcPicture)
{
    const QString wav = Path("text.wav");
    ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--text", "HELLO HELLO", "--out", wav}).exitCode, 0);
    const QImage fast = Decode(wav, {"--agc", "--agc-release", "1"});
    const QImage slow = Decode(wav, {"--agc", "--agc-release", "25"});
    const QImage standard = Decode(wav, {"--agc"});
    EXPECT_NE(fast, slow);
    // With no --agc-release the picture matches a release of 25, so 25 is the default value.
    EXPECT_EQ(standard, slow);  // 25, where the window's slider stops
}

TEST_F(Fixture, BadValuesFailWithOneLineAndNoOutput)
{
    const QString wav = Path("ok.wav");
    ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--text", "H", "--out", wav}).exitCode, 0);
    const QString png = Path("bad.png");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--mode", "feld", "--agc-release", "0"}, "--agc-release"},
        {{"--mode", "feld", "--agc-release", "26"}, "--agc-release"},
        {{"--mode", "feld", "--agc-release", "slow"}, "--agc-release"},
        {{"--mode", "feld", "--agc-release"}, "--agc-release"},
        {{"--mode", "feld", "--speed", "2x"}, "--speed"},
        {{"--mode", "msduplo", "--speed", "5x"}, "--speed"},
        {{"--mode", "feld", "--channel", "centre"}, "--channel"},
        {{"--mode", "feld", "--slant", "5001"}, "--slant"},
        {{"--mode", "feld", "--slant", "100", "--auto-slant"}, "--auto-slant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = RunCli("decode", c.args + QStringList{wav, "--out", png});
        // Bad option values must exit with exactly 2, which is stricter than the nonzero check
        // used elsewhere.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.stderrText.contains(c.says)) << run.stderrText.constData();
        EXPECT_EQ(run.stderrText.count('\n'), 1) << run.stderrText.constData();
        // The output is checked after every case, so any case that writes a picture before
        // refusing makes the test fail.
        EXPECT_FALSE(QFile::exists(png));
    }
}

// Writes the 8-bit mono recording at `path` again as 16-bit stereo: left as
// recorded, right times `rightGain`.
void WriteStereo(const QString& mono, const QString& path, double rightGain, double stretch = 1)
{
    SF_INFO in{};
    SNDFILE* file = sf_open(QFile::encodeName(mono).constData(), SFM_READ, &in);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(static_cast<size_t>(in.frames));
    sf_readf_float(file, samples.data(), in.frames);
    sf_close(file);
    std::vector<float> frames;
    // Resamples by linear interpolation, advancing 1/stretch input samples per output frame. With
    // stretch 1.005, 20000 input samples give about 20100 frames. The bound p+1 < size keeps
    // samples[i+1] in range.
    for (double p = 0; p + 1 < static_cast<double>(samples.size()); p += 1 / stretch) {
        const size_t i = static_cast<size_t>(p);
        const float v = static_cast<float>(samples[i] * (1 - (p - i)) + samples[i + 1] * (p - i));
        frames.push_back(v);
        // Frames are interleaved left then right. A gain of -1 makes the right channel the exact
        // negative of the left.
        frames.push_back(static_cast<float>(v * rightGain));
    }
    SF_INFO out{};
    out.samplerate = in.samplerate;
    out.channels = 2;
    out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &out);
    ASSERT_NE(file, nullptr);
    // The float frames are written into a 16-bit file; frames.size()/2 counts stereo frames, not
    // samples.
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(file);
}

TEST_F(Fixture, StereoChannelsThatCancelStillRead)
{
    const QString mono = Path("mono.wav");
    ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--text", "HEH", "--out", mono}).exitCode, 0);
    const QString inverted = Path("inverted.wav");
    WriteStereo(mono, inverted, -1);
    const int expected = InkColumns(Decode(mono, {}));
    const struct {
        QStringList args;
        bool reads;
    } cases[] = {{{}, true}, {{"--channel", "left"}, true}, {{"--channel", "right"}, true},
                 {{"--channel", "mix"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const int columns = InkColumns(Decode(inverted, c.args));
        if (c.reads)
            EXPECT_NEAR(columns, expected, 2);
        else
            EXPECT_EQ(columns, 0);
    }
}

TEST_F(Fixture, AutoSlantPrintsTheFactorOfTheClockError)
{
    const QString mono = Path("long.wav");
    ASSERT_EQ(RunCli("encode", {"--mode", "feld", "--text", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789",
                             "--out", mono})
                  .exitCode,
              0);
    const QString stretched = Path("stretched.wav");
    // Stretching by 1.005 makes every column 0.5 % longer than the decoder expects.
    WriteStereo(mono, stretched, 1, 1.005);  // the receiver's clock 0.5 % slow
    const QString png = Path("slant.png");
    const CliRun run = RunCli("decode", {"--mode", "feld", "--auto-slant", stretched, "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.constData();
    // 0.5 % long columns: drop one sample in about 200.
    const QByteArray line = run.stderrText.trimmed();
    const qsizetype at = line.indexOf("slant factor ");
    ASSERT_GE(at, 0) << line.constData();
    // 13 is the length of "slant factor ", so mid() starts at the number, and split(' ') drops
    // whatever follows it.
    const int factor = line.mid(at + 13).split(' ').front().toInt();
    // A 0.5 % excess means dropping roughly one sample in 200. The window of 20 around 199 allows
    // for how the decoder estimates that.
    EXPECT_NEAR(factor, 199, 20) << line.constData();
    EXPECT_TRUE(QFile::exists(png));
}

}  // namespace
