/*
 * Tests the ADIF log writer. WriteLogEntry appends one record to hell.adi in the terminal's
 * program folder and returns the record, or empty bytes on failure; a new file first gets
 * AdifFileHeader, stamped from the clock. The fixture pins a fake clock two hours ahead of UTC so
 * that expected dates and times can be written out. A fake operator collects every message the
 * writer shows. Records are checked byte for byte, and also through the tests' own ADIF reader,
 * whose rules are themselves tested against records that loggers turn down.
 */
#include "core/aids/Adif.h"
#include "core/aids/LogBook.h"
#include "core/terminal/Terminal.h"
#include "support/AdifReader.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace vestra {
namespace {

// An unopenable file yields a marker rather than empty bytes, so it never compares equal to an
// expected empty or missing log.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns only from this helper; the calling test carries on with
// whatever file is there.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A terminal over a fake clock in an empty program folder.
struct LogFixture : testing::Test {
    // Each test gets its own folder, removed afterwards, so log files never carry over between
    // tests.
    QTemporaryDir folder;
    test::FakeOperator op;
    test::FakeClock clock;
    // Declared after op and clock because members are built in declaration order, and the terminal
    // takes pointers to both.
    Terminal terminal{TerminalPorts{&op, &clock}};
    QString logPath;

    void SetUp() override
    {
        terminal.SetProgramFolder(folder.path());
        // The path where the writer is expected to put its log, inside the program folder set just
        // above.
        logPath = folder.filePath(QStringLiteral("hell.adi"));
        // 8 March 2005, 00:15 at two hours ahead of UTC: 7 March, 22:15 UTC.
        clock.now = QDateTime(QDate(2005, 3, 8), QTime(0, 15, 42), QTimeZone(2 * 3600));
    }
};

// Every other field stays empty and writes no tag, so the record holds only CALL, MODE, QSO_DATE
// and TIME_ON.
LogEntry CallOnly(const char* call)
{
    LogEntry entry;
    entry.call = QString::fromLatin1(call);
    return entry;
}

struct RecordCase {
    const char* what;
    LogEntry entry;
    bool utcSetting;
    QByteArray expected;
};

TEST_F(LogFixture, RecordsCarryTheFieldsInOrderWithByteLengthsInUtc)
{
    // Lengths count UTF-8 bytes, not characters. JOSÉ is four letters, but É is the two bytes C3
    // 89, so its tag is NAME:5. MÜNCHEN is seven letters and gives QTH:8. The frequency 14.0735
    // yields BAND 20m. The empty-field case shows that a single blank still counts as a value.
    const RecordCase cases[] = {
        // The clock shows 00:15:42 on 8 March two hours ahead of UTC; ADIF
        // dates and times are UTC whatever the setting says.
        {"call only, setting off", CallOnly("TEST"), false,
         "<CALL:4>TEST<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:6>221542<EOR>\r\n"},
        {"call only, setting on", CallOnly("TEST"), true,
         "<CALL:4>TEST<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:6>221542<EOR>\r\n"},
        {"every field; accented letters count two bytes each; the band follows the frequency",
         {QStringLiteral("PA3XYZ"), QStringLiteral("JOSÉ"), QStringLiteral("MÜNCHEN"), QStringLiteral("14.0735"),
          QStringLiteral("599"), QStringLiteral("579"), QStringLiteral("HELLO WRLD")},
         true,
         "<CALL:6>PA3XYZ<NAME:5>JOS\xC3\x89<QTH:8>M\xC3\x9CNCHEN<RST_RCVD:3>579<RST_SENT:3>599<FREQ:7>14.0735"
         "<BAND:3>20m<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:6>221542<COMMENT:10>HELLO WRLD<EOR>\r\n"},
        {"empty fields leave no tag; blanks are kept",
         {QStringLiteral("DL1ABC"), QString(), QString(), QString(), QString(), QStringLiteral(" "), QString()},
         false,
         "<CALL:6>DL1ABC<RST_RCVD:1> <MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:6>221542<EOR>\r\n"},
    };
    for (const RecordCase& c : cases) {
        // Removing the file first makes each write create a new file, so the file must be exactly
        // the header plus this one record.
        QFile::remove(logPath);
        // The first two cases differ only in this setting and expect the same bytes, showing the
        // setting has no effect on ADIF times.
        terminal.settings.UTCTimeLog = c.utcSetting;
        EXPECT_EQ(WriteLogEntry(terminal, c.entry), c.expected) << c.what;
        EXPECT_EQ(ReadFile(logPath), AdifFileHeader(clock.now) + c.expected) << c.what;
    }
    // None of the writes above may show any message.
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(LogFixture, ANewFileGetsTheHeaderOnceAndLaterRecordsAppend)
{
    const QByteArray header = AdifFileHeader(clock.now);
    EXPECT_TRUE(header.startsWith("Created by VESTRA Hellschreiber\r\n")) << header.constData();
    EXPECT_TRUE(header.contains("<CREATED_TIMESTAMP:15>20050307 221542\r\n<EOH>\r\n")) << header.constData();
    const QByteArray first = WriteLogEntry(terminal, CallOnly("AA1AA"));
    // An hour later, the file still holds the first header unchanged, so the header is written
    // only when the file is created.
    clock.now = clock.now.addSecs(3600);
    const QByteArray second = WriteLogEntry(terminal, CallOnly("BB2BB"));
    EXPECT_EQ(ReadFile(logPath), header + first + second);

    // A file kept from earlier runs only grows.
    const QByteArray old = "Created by another program\r\n<EOH>\r\n<CALL:2>K1<EOR>\r\n";
    // A file written by another program is appended to as it is; no header of this program is
    // added.
    WriteFile(logPath, old);
    const QByteArray third = WriteLogEntry(terminal, CallOnly("CC3CC"));
    EXPECT_EQ(ReadFile(logPath), old + third);
}

// Every record a logger reads: header and fields checked against ADIF's
// rules by the tests' own reader, for each mode and a spread of frequencies.
TEST_F(LogFixture, LoggersReadModeSubmodeAndBandOfEveryMode)
{
    // Each case pairs an operating mode and a meteor-scatter speed with the MODE, SUBMODE and BAND
    // a logger should read.
    struct ModeCase {
        int mode;
        MsSpeed speed;
        const char* frequency;
        const char* adifMode;
        const char* submode;  // "" for none
        const char* band;     // "" for none
    };
    // The "21,0735" case uses a decimal comma. It must still give 15m and pass the reader's rules,
    // although the reader flags "14,0735" written as it is. A frequency of 14.5 lies outside every
    // band and must give no BAND.
    const ModeCase cases[] = {
        {ModeFeld, MsSpeed::Disabled, "3.5805", "HELL", "", "80m"},
        {ModeFeld, MsSpeed::Eighth, "7.0725", "HELL", "SLOWHELL", "40m"},
        {ModeFeld, MsSpeed::X5, "50.3", "HELL", "HELLX5", "6m"},
        {ModeFeld, MsSpeed::X9, "144.1", "HELL", "HELLX9", "2m"},
        {ModePsk105, MsSpeed::Disabled, "10.14", "HELL", "PSKHELL", "30m"},
        {ModePsk245, MsSpeed::Disabled, "14.35", "HELL", "PSKHELL", "20m"},
        {ModeFsk105, MsSpeed::Disabled, "18.1", "HELL", "FSKH105", "17m"},
        {ModeFsk245, MsSpeed::Disabled, "21,0735", "HELL", "FSKH245", "15m"},
        {ModeDuplo, MsSpeed::Disabled, "24.92", "HELL", "", "12m"},
        {ModeCmt, MsSpeed::Disabled, "28.0", "HELL", "", "10m"},
        {ModeCw, MsSpeed::Disabled, "1.84", "CW", "", "160m"},
        {ModeMsDuplo, MsSpeed::X10, "432.2", "HELL", "", "70cm"},
        {ModeHell80, MsSpeed::Disabled, "5.3665", "HELL", "HELL80", "60m"},
        {ModeFeld, MsSpeed::Disabled, "14.5", "HELL", "", ""},
    };
    for (const ModeCase& c : cases) {
        // A new file for each case, so the reader sees exactly one record.
        QFile::remove(logPath);
        terminal.modes.MeteorScatter = c.speed;
        terminal.modes.OperatingMode = c.mode;
        LogEntry entry = CallOnly("IZ8XYZ");
        entry.frequency = QString::fromLatin1(c.frequency);
        WriteLogEntry(terminal, entry);
        const test::AdifFile file = test::ReadAdif(ReadFile(logPath));
        EXPECT_TRUE(file.problems.isEmpty()) << file.problems.join(u';').toStdString();
        EXPECT_TRUE(test::AdifHeaderProblems(file).isEmpty())
            << test::AdifHeaderProblems(file).join(u';').toStdString();
        ASSERT_EQ(file.records.size(), 1u) << c.frequency;
        const test::AdifFields& r = file.records[0];
        EXPECT_TRUE(test::AdifRecordProblems(r).isEmpty()) << test::AdifRecordProblems(r).join(u';').toStdString();
        EXPECT_EQ(r.value("MODE"), c.adifMode) << c.frequency;
        EXPECT_EQ(r.value("SUBMODE"), c.submode) << c.frequency;
        EXPECT_EQ(r.value("BAND"), c.band) << c.frequency;
        // The UTC date and time are the same whatever the mode.
        EXPECT_EQ(r.value("QSO_DATE") + r.value("TIME_ON"), "20050307221542");
    }
}

// The rules above are worth something only if they turn down what loggers
// turn down.
TEST(AdifRules, RejectWhatLoggersReject)
{
    // The cases are an hour of 25, 30 February, a PSKHELL submode under CW, 14.5 MHz tagged as
    // 20m, a decimal comma, and a record with no MODE.
    const struct {
        const char* record;
        const char* problem;
    } cases[] = {
        {"<CALL:2>K1<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:4>2515<EOR>", "TIME_ON"},
        {"<CALL:2>K1<MODE:4>HELL<QSO_DATE:8>20050230<TIME_ON:4>1200<EOR>", "QSO_DATE"},
        {"<CALL:2>K1<MODE:2>CW<SUBMODE:7>PSKHELL<QSO_DATE:8>20050307<TIME_ON:4>1200<EOR>", "SUBMODE"},
        {"<CALL:2>K1<FREQ:4>14.5<BAND:3>20m<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:4>1200<EOR>", "outside"},
        {"<CALL:2>K1<FREQ:7>14,0735<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:4>1200<EOR>", "FREQ"},
        {"<CALL:2>K1<QSO_DATE:8>20050307<TIME_ON:4>1200<EOR>", "no MODE"},
    };
    for (const auto& c : cases) {
        const test::AdifFile file = test::ReadAdif(c.record);
        ASSERT_EQ(file.records.size(), 1u) << c.record;
        EXPECT_TRUE(test::AdifRecordProblems(file.records[0]).join(u';').contains(QLatin1String(c.problem)))
            << c.record;
    }
    // A declared length longer than the value is a problem of the whole file, not of a single
    // record.
    EXPECT_FALSE(test::ReadAdif("<CALL:5>K1<EOR>").problems.isEmpty());
    // A header carrying only ADIF_VER fails the header rules.
    EXPECT_FALSE(test::AdifHeaderProblems(test::ReadAdif("x\r\n<ADIF_VER:5>3.0.4<EOH>")).isEmpty());
}

TEST_F(LogFixture, AnEmptyCallWritesNothing)
{
    // A name without a call still writes nothing, creates no file and shows no message.
    EXPECT_TRUE(WriteLogEntry(terminal, LogEntry{QString(), QStringLiteral("NAME"), {}, {}, {}, {}, {}}).isEmpty());
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(LogFixture, AFileThatCannotBeOpenedIsReported)
{
    // A folder named hell.adi sits on the log path, so the file cannot be opened for writing.
    QDir(folder.path()).mkdir(QStringLiteral("hell.adi"));
    EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    // The second failure: a program folder that does not exist.
    terminal.SetProgramFolder(folder.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    // Each failed write shows exactly one message.
    ASSERT_EQ(op.messages.size(), 2u);
    for (const test::ShownMessage& m : op.messages) {
        EXPECT_EQ(m.text, "Cannot write to log");
        EXPECT_EQ(m.caption, "VESTRA Hellschreiber");
        EXPECT_EQ(m.icon, MessageIcon::Error);
    }
}

// The process may write files no larger than `limit` bytes while it lives.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, and SIGXFSZ is ignored. Without that, the signal's default
    // action would end the test process on an oversized write, instead of the write failing with
    // an error.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Puts back the saved limit and the earlier handler, so later tests write without a limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(LogFixture, AWriteThatFailsHalfwayLeavesTheOldLogIntact)
{
    const QByteArray old =
        AdifFileHeader(clock.now) + "<CALL:2>K1<MODE:4>HELL<QSO_DATE:8>20050101<TIME_ON:4>1200<EOR>\r\n";
    WriteFile(logPath, old);
    {
        // Room for a few bytes of the record only, as on a full disk.
        FileSizeLimit limit(old.size() + 10);
        // The limit old.size() + 10 lets the append start but cuts it after ten bytes of the
        // record. The log must read exactly as before, with no partial record left.
        EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    }
    EXPECT_EQ(ReadFile(logPath), old);
    {
        // A new file that cannot take header and record is not left behind.
        QFile::remove(logPath);
        // Twenty bytes is less than the header's first line alone, "Created by VESTRA
        // Hellschreiber\r\n", which is 33 bytes. The write fails inside the header, and the file
        // must not remain.
        FileSizeLimit limit(20);
        EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(logPath));
    // Both failed writes were reported; messages[1] comes from the second one.
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[1].text, "Cannot write to log");
}

}  // namespace
}  // namespace vestra
