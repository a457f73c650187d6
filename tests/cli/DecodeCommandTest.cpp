#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QString Cli = QStringLiteral(VESTRA_BINARY_DIR "/vestra-cli");

struct CliRun {
    int exitCode;
    QByteArray stderrText;
};

CliRun Decode(const QStringList& args)
{
    QProcess cli;
    cli.start(Cli, QStringList{QStringLiteral("decode")} + args);
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), cli.readAllStandardError()};
}

// An "H" of seven-row bitmap columns, bottom row first, the way Feld Hell
// sends a glyph: each bit is two of the fourteen pixels of a column.
constexpr std::array<const char*, 5> Glyph = {"1111111", "0001000", "0001000", "0001000", "1111111"};
constexpr int FirstColumn = 3;  // the glyph is sent as columns 3 to 7 of the strip

int FilterDelayHalfRate()
{
    QFile fir(QStringLiteral(VESTRA_BINARY_DIR "/filters/122HZ_pentium200.fir"));
    EXPECT_TRUE(fir.open(QIODevice::ReadOnly));
    const int taps = fir.readLine().trimmed().mid(6).toInt();
    return (taps - 1) / 2;
}

// 16-bit stereo at 22050 Hz: the command converts it to the capture format.
void WriteGlyphWav(const QString& path)
{
    constexpr int Rate = 22050;
    const int delay = 2 * FilterDelayHalfRate();  // in 11025-per-second samples
    const int columns = FirstColumn + static_cast<int>(Glyph.size()) + 3;
    const int frames = columns * 14 * 45 * 2;
    std::vector<short> samples(2 * frames);
    for (int n = 0; n < frames; ++n) {
        // Pixel j covers 45 capture samples; pixels 1 to 14 form column 1.
        const int j = (n / 2 + delay) / 45;
        const int b = (j - 1) / 14 + 1 - FirstColumn;
        const int p = (j - 1) % 14;
        const bool keyed = j >= 1 && b >= 0 && b < static_cast<int>(Glyph.size()) && Glyph[b][p / 2] == '1';
        const double v = keyed ? 4000 * std::cos(2 * std::numbers::pi * 1300.0 * n / Rate) : 0;
        samples[2 * n] = samples[2 * n + 1] = static_cast<short>(std::lround(v));
    }
    SF_INFO info = {};
    info.samplerate = Rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_short(f, samples.data(), frames);
    sf_close(f);
}

TEST(DecodeCommand, PaintsTheKeyedGlyphIntoThePng)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("h.wav"));
    const QString png = dir.filePath(QStringLiteral("h.png"));
    const QString fall = dir.filePath(QStringLiteral("fall.png"));
    WriteGlyphWav(wav);
    const CliRun run =
        Decode({QStringLiteral("--mode"), QStringLiteral("feld"), QStringLiteral("--small"), QStringLiteral("--width"),
                QStringLiteral("300"), QStringLiteral("--height"), QStringLiteral("120"), QStringLiteral("--waterfall"),
                fall, wav, QStringLiteral("--out"), png});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.constData();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(300, 120));
    EXPECT_EQ(QImage(fall).height(), 120);

    const int h = image.height();
    auto darkness = [&](int x, int y) { return 255 - qGreen(image.pixel(x, y)); };
    for (int b = 0; b < static_cast<int>(Glyph.size()); ++b)
        for (int q = 0; q < 7; ++q) {
            const int x = FirstColumn + b;
            const int r = 13 - 2 * q;  // the first pixel of a column is its bottom one
            const bool ink = Glyph[b][q] == '1';
            for (int y : {h - 28 + r, h - 28 + r - 1}) {
                SCOPED_TRACE(testing::Message() << "column " << b << " bit " << q << " y " << y);
                if (ink) {
                    EXPECT_GT(darkness(x, y), 150);
                    EXPECT_GT(darkness(x + 1, y + 14), 150);  // the lower copy, one column right
                } else {
                    EXPECT_LT(darkness(x, y), 100);
                }
            }
        }
    // Before and after the glyph the strip stays white, with the grey
    // separator row above the line.
    EXPECT_LT(darkness(1, h - 20), 10);
    EXPECT_LT(darkness(FirstColumn + 7, h - 20), 10);
    EXPECT_EQ(image.pixel(FirstColumn, h - 29), qRgb(128, 128, 128));
}

// The two commands round trip Hell 80: "I" in the built-in font is one
// full-height stem, so the strip shows one dark column per letter on a white
// background.
TEST(DecodeCommand, ReadsWhatTheEncoderSendsInHell80)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("i.wav"));
    const QString png = dir.filePath(QStringLiteral("i.png"));
    QProcess encode;
    encode.start(
        Cli, {QStringLiteral("encode"), QStringLiteral("--mode"), QStringLiteral("hell80"), QStringLiteral("--freq"),
              QStringLiteral("1200"), QStringLiteral("--text"), QStringLiteral("III"), QStringLiteral("--out"), wav});
    ASSERT_TRUE(encode.waitForFinished(60000));
    ASSERT_EQ(encode.exitCode(), 0) << encode.readAllStandardError().constData();
    const CliRun run =
        Decode({QStringLiteral("--mode"), QStringLiteral("hell80"), QStringLiteral("--freq"), QStringLiteral("1200"),
                QStringLiteral("--small"), QStringLiteral("--width"), QStringLiteral("300"), QStringLiteral("--height"),
                QStringLiteral("120"), wav, QStringLiteral("--out"), png});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.constData();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(300, 120));
    // Dark runs along the middle row of the upper copy: one per stem.
    const int y = image.height() - 21;
    int stems = 0;
    bool dark = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool now = qGreen(image.pixel(x, y)) < 100;
        stems += now && !dark;
        dark = now;
    }
    EXPECT_EQ(stems, 3);
}

TEST(DecodeCommand, BadArgumentsAndFilesFailWithoutOutput)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these are not samples\n");
    }
    const QString wav = dir.filePath(QStringLiteral("ok.wav"));
    WriteGlyphWav(wav);
    const QString out = QStringLiteral("--out");
    const QString mode = QStringLiteral("--mode");
    const QString feld = QStringLiteral("feld");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{mode, QStringLiteral("rtty"), wav, out, png}, "--mode"},
        {{wav, out, png}, "--mode is required"},
        {{mode, feld, wav}, "--out is required"},
        {{mode, feld, QStringLiteral("--freq"), QStringLiteral("2700"), wav, out, png}, "--freq"},
        // Within the range as written, at the edges once in single precision.
        {{mode, feld, QStringLiteral("--freq"), QStringLiteral("2699.99999"), wav, out, png}, "--freq"},
        {{mode, feld, QStringLiteral("--freq"), QStringLiteral("100.000001"), wav, out, png}, "--freq"},
        {{mode, feld, QStringLiteral("--width"), QStringLiteral("wide"), wav, out, png}, "--width"},
        {{mode, feld, QStringLiteral("--bogus"), wav, out, png}, "unknown option"},
        {{mode, feld, dir.filePath(QStringLiteral("missing.wav")), out, png}, "cannot read"},
        {{mode, feld, text, out, png}, "cannot read"},
        {{mode, feld, QStringLiteral("--palette"), dir.filePath(QStringLiteral("none.pal")), wav, out, png}, "palette"},
        {{mode, feld, wav, out, dir.filePath(QStringLiteral("no/such/folder.png"))}, "cannot write"},
        {{mode, feld, QStringLiteral("--waterfall"), dir.filePath(QStringLiteral("no/such/w.png")), wav, out, png},
         "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = Decode(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.stderrText.contains(c.says)) << run.stderrText.constData();
        EXPECT_EQ(run.stderrText.count('\n'), 1) << run.stderrText.constData();
        EXPECT_FALSE(QFile::exists(png));
    }
}

}  // namespace
