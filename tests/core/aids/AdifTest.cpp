#include "core/aids/Adif.h"
#include "core/aids/LogBook.h"
#include "core/terminal/Terminal.h"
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

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A terminal over a fake clock in an empty program folder.
struct LogFixture : testing::Test {
    QTemporaryDir folder;
    test::FakeOperator op;
    test::FakeClock clock;
    Terminal terminal{TerminalPorts{&op, &clock}};
    QString logPath;

    void SetUp() override
    {
        terminal.SetProgramFolder(folder.path());
        logPath = folder.filePath(QStringLiteral("hell.adi"));
        // 8 March 2005, 00:15 at two hours ahead of UTC: 7 March, 22:15 UTC.
        clock.now = QDateTime(QDate(2005, 3, 8), QTime(0, 15, 42), QTimeZone(2 * 3600));
    }
};

LogEntry CallOnly(const char* call)
{
    LogEntry entry;
    entry.call = QString::fromLatin1(call);
    return entry;
}

struct RecordCase {
    const char* what;
    LogEntry entry;
    bool utc;
    QByteArray expected;
};

TEST_F(LogFixture, RecordsCarryTheFieldsInOrderWithByteLengths)
{
    const RecordCase cases[] = {
        {"call only, local time", CallOnly("TEST"), false,
         "<CALL:4>TEST<MODE:4>HELL<QSO_DATE:8>20050308<TIME_ON:4>0015<EOR>\r\n"},
        {"same reading in UTC, the day before", CallOnly("TEST"), true,
         "<CALL:4>TEST<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:4>2215<EOR>\r\n"},
        {"every field; accented letters count two bytes each",
         {QStringLiteral("PA3XYZ"), QStringLiteral("JOSÉ"), QStringLiteral("MÜNCHEN"), QStringLiteral("14.0735"),
          QStringLiteral("599"), QStringLiteral("579"), QStringLiteral("HELLO WRLD")},
         true,
         "<CALL:6>PA3XYZ<NAME:5>JOS\xC3\x89<QTH:8>M\xC3\x9CNCHEN<RST_RCVD:3>579<RST_SENT:3>599<FREQ:7>14.0735"
         "<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:4>2215<COMMENT:10>HELLO WRLD<EOR>\r\n"},
        {"empty fields leave no tag; blanks are kept",
         {QStringLiteral("DL1ABC"), QString(), QString(), QString(), QString(), QStringLiteral(" "), QString()},
         false,
         "<CALL:6>DL1ABC<RST_RCVD:1> <MODE:4>HELL<QSO_DATE:8>20050308<TIME_ON:4>0015<EOR>\r\n"},
    };
    for (const RecordCase& c : cases) {
        QFile::remove(logPath);
        terminal.settings.UTCTimeLog = c.utc;
        EXPECT_EQ(WriteLogEntry(terminal, c.entry), c.expected) << c.what;
        EXPECT_EQ(ReadFile(logPath), AdifHeader + c.expected) << c.what;
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(LogFixture, ANewFileGetsTheHeaderOnceAndLaterRecordsAppend)
{
    EXPECT_EQ(AdifHeader.size(), 40);
    const QByteArray first = WriteLogEntry(terminal, CallOnly("AA1AA"));
    const QByteArray second = WriteLogEntry(terminal, CallOnly("BB2BB"));
    EXPECT_EQ(ReadFile(logPath), AdifHeader + first + second);

    // A file kept from earlier runs only grows.
    const QByteArray old = "Created by another program\r\n<EOH>\r\n<CALL:2>K1<EOR>\r\n";
    WriteFile(logPath, old);
    const QByteArray third = WriteLogEntry(terminal, CallOnly("CC3CC"));
    EXPECT_EQ(ReadFile(logPath), old + third);
}

TEST_F(LogFixture, AnEmptyCallWritesNothing)
{
    EXPECT_TRUE(WriteLogEntry(terminal, LogEntry{QString(), QStringLiteral("NAME"), {}, {}, {}, {}, {}}).isEmpty());
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(LogFixture, AFileThatCannotBeOpenedIsReported)
{
    QDir(folder.path()).mkdir(QStringLiteral("hell.adi"));
    EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    terminal.SetProgramFolder(folder.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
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
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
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
    const QByteArray old = AdifHeader + "<CALL:2>K1<MODE:4>HELL<QSO_DATE:8>20050101<TIME_ON:4>1200<EOR>\r\n";
    WriteFile(logPath, old);
    {
        // Room for a few bytes of the record only, as on a full disk.
        FileSizeLimit limit(old.size() + 10);
        EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    }
    EXPECT_EQ(ReadFile(logPath), old);
    {
        // A new file that cannot take header and record is not left behind.
        QFile::remove(logPath);
        FileSizeLimit limit(20);
        EXPECT_TRUE(WriteLogEntry(terminal, CallOnly("TEST")).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(logPath));
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[1].text, "Cannot write to log");
}

}  // namespace
}  // namespace vestra
