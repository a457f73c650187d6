/*
 * Runs `vestra-cli encode` as a subprocess and checks the WAV it writes using libsndfile. Outputs
 * must be unsigned 8-bit mono at 11025 Hz, with lengths that follow from mode, speed and text. The
 * tune bar must be a carrier at the chosen frequency, and a system font must produce keyed signal.
 * Bad arguments must give one error line and leave no file. ReadWav keeps the raw bytes, so the
 * signal measures work on the 8-bit values as written.
 */
#include "support/SignalMeasures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray error;
};

Result Encode(const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(VESTRA_BINARY_DIR "/vestra-cli"), QStringList{"encode"} + args);
    // The wait's result is ignored. A run that does not finish in 60 s shows up through its exit
    // code instead.
    cli.waitForFinished(60000);
    return {cli.exitCode(), cli.readAllStandardError()};
}

struct Wav {
    SF_INFO info{};
    std::vector<uint8_t> samples;
};

Wav ReadWav(const QString& path)
{
    Wav wav;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &wav.info);
    // If the file cannot be opened, the info stays zeroed and the samples empty, so the checks
    // that follow fail rather than read a null handle.
    if (!file) return wav;
    wav.samples.resize(static_cast<size_t>(wav.info.frames));
    // In unsigned 8-bit mono each frame is one byte, so reading `frames` raw bytes fills the
    // vector exactly.
    sf_read_raw(file, wav.samples.data(), wav.info.frames);
    sf_close(file);
    return wav;
}

class EncodeCommand : public ::testing::Test {
protected:
    QString Out() const { return dir.filePath("out.wav"); }
    QTemporaryDir dir;
};

// Lengths worked out from the signal: every character of the built-in font
// used here is 7 columns of 14 pixels; CW pixels are 319 samples at 22 WPM.
TEST_F(EncodeCommand, WritesOneBufferPerCharacterAsUnsigned8BitMono)
{
    QFile text(dir.filePath("qso.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("AB\nCD\n");
    text.close();

    struct Case {
        const char* name;
        QStringList args;
        sf_count_t frames;
    };
    // Worked example for the first row: "HE" plus the final space is 3 characters, each 7 columns
    // of 630 samples, so 3*4410 = 13230 frames. The other rows are the same sum with their own
    // samples per column or per pixel.
    const std::vector<Case> cases = {
        {"Feld, text and final space", {"--mode", "feld", "--text", "HE"}, 3 * 4410},
        {"DX doubles every column", {"--mode", "feld", "--dx", "--text", "HE"}, 3 * 8820},
        {"5X speed", {"--mode", "feld", "--speed", "5x", "--text", "HE"}, 3 * 7 * 126},
        {"1/8X speed", {"--mode", "feld", "--speed", "1/8x", "--text", "E"}, 2 * 7 * 5040},
        {"C/MT", {"--mode", "cmt", "--text", "HE"}, 3 * 7 * 705},
        {"MS-Duplo", {"--mode", "msduplo", "--text", "HE"}, 3 * 7 * 28},
        {"Hell 80, 315 samples per column", {"--mode", "hell80", "--text", "HE"}, 3 * 7 * 315},
        {"Duplo pairs columns", {"--mode", "duplo", "--text", "HE"}, 3 * 4 * 1260},
        {"PSK 105", {"--mode", "psk105", "--text", "HE"}, 3 * 7 * 630},
        {"call sign through $QRZ in CW", {"--mode", "cw", "--call", "AB", "--text", "$QRZ"}, (16 + 24 + 10) * 319},
        {"CW speed", {"--mode", "cw", "--wpm", "11", "--text", "E"}, (8 + 10) * 639},
        {"mode token inside the text", {"--mode", "feld", "--text", "$CW E"}, (10 + 8 + 10) * 319},
        {"file lines after spaces", {"--mode", "feld", "--file", dir.filePath("qso.txt")}, 7 * 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Out());
        const Result r = Encode(c.args + QStringList{"--out", Out()});
        ASSERT_EQ(r.exitCode, 0) << r.error.constData();
        EXPECT_TRUE(r.error.isEmpty()) << r.error.constData();
        const Wav wav = ReadWav(Out());
        EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        EXPECT_EQ(wav.info.channels, 1);
        EXPECT_EQ(wav.info.samplerate, 11025);
        EXPECT_EQ(wav.info.frames, c.frames);
    }
}

TEST_F(EncodeCommand, TuneBarIsACarrierAtTheChosenFrequency)
{
    ASSERT_EQ(Encode({"--mode", "feld", "--freq", "1000", "--text", "|", "--out", Out()}).exitCode, 0);
    const Wav wav = ReadWav(Out());
    // The bar's 4500 samples are followed by one 4410-sample space character, as in the first
    // length case.
    ASSERT_EQ(wav.samples.size(), 4500u + 4410u);
    // Searches 900 to 1100 Hz over samples 100 to 4500, skipping the very start, and the peak must
    // lie within 1 Hz of 1000.
    EXPECT_NEAR(vestra::test::PeakFrequency(wav.samples, 100, 4500, 900, 1100), 1000, 1.0);
    EXPECT_GE(vestra::test::PeakDeviation(wav.samples, 100, 4500), 126);
}

TEST_F(EncodeCommand, SystemFontsDrawTheText)
{
    ASSERT_EQ(
        Encode({"--mode", "feld", "--font", "DejaVu Sans", "--size", "11", "--text", "H", "--out", Out()}).exitCode, 0);
    const Wav wav = ReadWav(Out());
    // System fonts may draw glyphs of any width, so only whole 630-sample columns can be checked.
    EXPECT_EQ(wav.samples.size() % 630, 0u);
    EXPECT_GT(vestra::test::PeakDeviation(wav.samples, 0, wav.samples.size()), 100);
}

TEST_F(EncodeCommand, BadArgumentsGiveOneLineAndNoOutput)
{
    const std::vector<QStringList> cases = {
        {"--text", "HI"},
        {"--mode", "rtty", "--text", "HI"},
        {"--mode", "feld", "--freq", "50", "--text", "HI"},
        {"--mode", "feld", "--freq", "2700", "--text", "HI"},
        {"--mode", "feld", "--freq", "abc", "--text", "HI"},
        {"--mode", "cw", "--wpm", "0", "--text", "HI"},
        {"--mode", "feld", "--speed", "2x", "--text", "HI"},
        {"--mode", "msduplo", "--speed", "5x", "--text", "HI"},
        {"--mode", "feld", "--size", "40", "--text", "HI"},
        {"--mode", "feld", "--font", "No Such Face", "--text", "HI"},
        {"--mode", "feld"},
        {"--mode", "feld", "--text", "HI", "--file", "x.txt"},
        {"--mode", "feld", "--text", "HI", "--bogus"},
        {"--mode", "feld", "--text"},
        {"--mode", "feld", "--file", "missing.txt"},
        {"--mode", "feld", "--call", "X $QRZ", "--text", "$QRZ"},  // would expand without end
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = Encode(args + QStringList{"--out", Out()});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.error.count('\n'), 1) << r.error.constData();
        EXPECT_TRUE(r.error.endsWith('\n'));
        EXPECT_FALSE(QFile::exists(Out()));
    }
    EXPECT_NE(Encode({"--mode", "feld", "--text", "HI"}).exitCode, 0);  // no --out

    const Result unwritable = Encode({"--mode", "feld", "--text", "HI", "--out", dir.filePath("missing/out.wav")});
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_EQ(unwritable.error.count('\n'), 1);
    // The folder must hold no file at all after the refused write, so neither a partial out.wav
    // nor a temporary file may be left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
}

}  // namespace
