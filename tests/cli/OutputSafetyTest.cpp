/*
 * Runs vestra-cli through fork and execv, so a test can feed standard input through a pipe and
 * read peak memory from wait4. One test decodes a piped WAV whose header claims nearly 2 GiB, in
 * bounded memory. Others check that rates below 2000 Hz are refused, and that outputs which are
 * the input, a device or a folder are refused while links are followed. Further tests check that a
 * full disk keeps the old outputs and that texts over 100000 characters are refused. Each failing
 * case expects a nonzero exit, exactly one line on standard error and earlier files left
 * unchanged.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray Cli = QByteArrayLiteral(VESTRA_BINARY_DIR "/vestra-cli");

struct CliRun {
    int exitCode = -1;
    QByteArray stderrText;
    long peakKilobytes = 0;
};

// Runs the command line with `input` on its standard input through a pipe
// and measures the peak memory the process used.
CliRun RunCli(const QStringList& args, const QByteArray& input = {})
{
    int in[2], err[2];
    // If a pipe cannot be made, the default CliRun is returned; its exitCode of -1 makes the
    // callers' checks fail.
    if (::pipe(in) != 0 || ::pipe(err) != 0) return {};
    // `words` owns the bytes that the argv pointers point into, so it must outlive the execv call.
    std::vector<QByteArray> words{Cli};
    for (const QString& a : args) words.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    // The child takes its standard input and error from the pipes and closes the parent's ends.
    // Without that, the command would never see end of input. If execv fails, the child exits with
    // 127.
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(in[1]);
        ::close(err[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    for (qsizetype done = 0; done < input.size();) {
        const ssize_t n = ::write(in[1], input.constData() + done, static_cast<size_t>(input.size() - done));
        // A short or failed write ends the loop, and the rest of the input is dropped.
        if (n <= 0) break;  // the command stopped reading
        done += n;
    }
    ::close(in[1]);
    CliRun run;
    char buffer[4096];
    // Reads until the command closes its standard error, which normally happens when it exits.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) run.stderrText.append(buffer, n);
    ::close(err[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // A command killed by a signal is reported as 128 plus the signal number, so it can never pass
    // as success.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // On Linux ru_maxrss is given in kilobytes, which is why the memory bound below is written as
    // 300 * 1024.
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// A keyed 1300 Hz tone, 16-bit stereo at `rate`.
QByteArray ToneWav(int rate, double seconds)
{
    const auto frames = static_cast<sf_count_t>(rate * seconds);
    std::vector<short> samples(2 * static_cast<size_t>(frames));
    for (sf_count_t n = 0; n < frames; ++n) {
        // n*1000/rate is the time in milliseconds, so the tone is keyed for 100 ms in every 200
        // ms.
        const bool keyed = (n * 1000 / rate) % 200 < 100;
        const double v = keyed ? 8000 * std::cos(2 * std::numbers::pi * 1300.0 * n / rate) : 0;
        samples[2 * n] = samples[2 * n + 1] = static_cast<short>(std::lround(v));
    }
    // The temporary file is read back into memory before `dir` goes out of scope and is removed.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("t.wav")));
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.constData(), SFM_WRITE, &info);
    if (!f) return {};
    sf_writef_short(f, samples.data(), frames);
    sf_close(f);
    QFile file(QFile::decodeName(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// What a converter writing into a pipe puts in the header: it cannot know
// the length, so it claims nearly 2 GiB of data.
QByteArray AsFromAPipe(QByteArray wav)
{
    // The size field of the data chunk sits 4 bytes after its "data" tag, and the RIFF size sits
    // at offset 4. Both are written little-endian by `put`.
    const qsizetype data = wav.indexOf("data");
    const auto put = [&wav](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(4, 0x7FFFFFFFu);
    put(data + 4, 0x7FFFF000u);
    return wav;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "-" reads standard input: a pipe whose header claims 2 GiB paints the
// same picture as the file, in a memory that does not follow the claim.
TEST(DecodeInput, StandardInputPipeIsReadInBlocks)
{
    QTemporaryDir dir;
    const QByteArray wav = ToneWav(44100, 12);
    ASSERT_FALSE(wav.isEmpty());
    const QString file = dir.filePath(QStringLiteral("in.wav"));
    WriteFile(file, wav);
    const QString fromFile = dir.filePath(QStringLiteral("file.png"));
    const QString fromPipe = dir.filePath(QStringLiteral("pipe.png"));

    const CliRun direct = RunCli({"decode", "--mode", "feld", file, "--out", fromFile});
    ASSERT_EQ(direct.exitCode, 0) << direct.stderrText.constData();
    const CliRun piped = RunCli({"decode", "--mode", "feld", "-", "--out", fromPipe}, AsFromAPipe(wav));
    ASSERT_EQ(piped.exitCode, 0) << piped.stderrText.constData();
    EXPECT_TRUE(piped.stderrText.isEmpty()) << piped.stderrText.constData();
    EXPECT_EQ(QImage(fromPipe), QImage(fromFile));
    // 300 MiB is far below the 2 GiB the header claims, so memory cannot have grown with that
    // claim.
    EXPECT_LT(piped.peakKilobytes, 300 * 1024) << "peak memory of the decode in kB";
}

TEST(DecodeInput, RatesBelow2000HzAreRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slow.wav"));
    WriteFile(file, ToneWav(1000, 1));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const CliRun run = RunCli({"decode", "--mode", "feld", file, "--out", png});
    EXPECT_NE(run.exitCode, 0);
    // The refusal must name the file's rate, here 1000 Hz.
    EXPECT_TRUE(run.stderrText.contains("1000 Hz")) << run.stderrText.constData();
    EXPECT_EQ(run.stderrText.count('\n'), 1);
    EXPECT_FALSE(QFile::exists(png));
}

// An output that would replace the recording, a device or a folder is
// refused before anything is written; an existing link is followed.
TEST(CommandOutputs, InputsDevicesAndFoldersAreNotReplaced)
{
    QTemporaryDir dir;
    const QByteArray wav = ToneWav(11025, 1);
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    WriteFile(in, wav);
    const QString text = dir.filePath(QStringLiteral("text.txt"));
    WriteFile(text, "CQ CQ\n");
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(in, link));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    // A null device of the test's own (a pipe where nodes cannot be made):
    // a faulty command replaces this one, never the system's.
    const QString device = dir.filePath(QStringLiteral("null"));
    const QByteArray deviceName = QFile::encodeName(device);
    // Where mknod is refused, a FIFO is made at the same path so the device case can still run.
    ASSERT_TRUE(::mknod(deviceName.constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 ||
                ::mkfifo(deviceName.constData(), 0666) == 0);
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"decode", "--mode", "feld", in, "--out", in}, "input"},
        {{"decode", "--mode", "feld", in, "--out", link}, "input"},
        {{"decode", "--mode", "feld", in, "--out", png, "--waterfall", in}, "input"},
        {{"decode", "--mode", "feld", in, "--out", device}, "device"},
        {{"decode", "--mode", "feld", in, "--out", folder}, "folder"},
        {{"encode", "--mode", "feld", "--file", text, "--out", text}, "input"},
        {{"encode", "--mode", "feld", "--text", "HI", "--out", device}, "device"},
        {{"encode", "--mode", "feld", "--text", "HI", "--out", folder}, "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.stderrText.contains(c.says)) << run.stderrText.constData();
        EXPECT_EQ(run.stderrText.count('\n'), 1) << run.stderrText.constData();
        // These checks run after every case, so any case that touches the input, the text, the
        // folder or out.png fails.
        EXPECT_EQ(ReadFile(in), wav);
        EXPECT_EQ(ReadFile(text), "CQ CQ\n");
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_FALSE(QFile::exists(png));
    }
    struct stat node {};
    ASSERT_EQ(::lstat(deviceName.constData(), &node), 0);
    // After all cases, the device path must still not be a regular file.
    EXPECT_FALSE(S_ISREG(node.st_mode));

    // A link to an earlier picture: the picture is replaced, the link stays.
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    WriteFile(picture, "old");
    // latest.png links to an older file, which is replaced with a real picture while the link
    // itself stays a link.
    ASSERT_TRUE(QFile::link(picture, dir.filePath(QStringLiteral("latest.png"))));
    const CliRun run = RunCli({"decode", "--mode", "feld", in, "--out", dir.filePath(QStringLiteral("latest.png"))});
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.constData();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("latest.png"))).isSymLink());
    EXPECT_FALSE(QImage(picture).isNull());
}

// On a full disk both commands fail with the system's reason; the old
// output survives byte for byte and no temporary file is left.
TEST(CommandOutputs, FullDiskKeepsTheOldOutput)
{
    vestra::test::SmallDisk disk(512);
    // Without mounting rights the test is skipped rather than failed.
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small filesystem needs root";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    WriteFile(in, ToneWav(11025, 1));
    const QString png = disk.FilePath(QStringLiteral("out.png"));
    const QString wav = disk.FilePath(QStringLiteral("out.wav"));
    WriteFile(png, "an older picture");
    WriteFile(wav, "an older recording");
    disk.Fill();
    const struct {
        QStringList args;
        QString output;
        QByteArray old;
    } cases[] = {
        {{"decode", "--mode", "feld", in, "--out", png}, png, "an older picture"},
        {{"encode", "--mode", "feld", "--text", "CQ CQ CQ DE IZ8XYZ", "--out", wav}, wav, "an older recording"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.stderrText.contains("No space left on device")) << run.stderrText.constData();
        EXPECT_EQ(run.stderrText.count('\n'), 1) << run.stderrText.constData();
        EXPECT_EQ(ReadFile(c.output), c.old);
    }
    // Hidden entries are listed too, so a leftover temporary dot-file would show up. Only the
    // filler and the two older outputs may remain.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "out.png", "out.wav"}));
}

TEST(EncodeInput, TextsBeyond100000CharactersAreRefused)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.txt"));
    // 100001 characters is one over the limit, and both the --text and --file routes must quote
    // that count in their message.
    WriteFile(book, QByteArray(100001, 'E'));
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    for (const QStringList& source : {QStringList{"--text", QString(100001, u'E')}, QStringList{"--file", book}}) {
        const CliRun run = RunCli(QStringList{"encode", "--mode", "feld", "--out", out} + source);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.stderrText.contains("100001")) << run.stderrText.constData();
        EXPECT_EQ(run.stderrText.count('\n'), 1);
        EXPECT_FALSE(QFile::exists(out));
    }
}

}  // namespace
