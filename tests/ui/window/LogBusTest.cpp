// The hand-off of a logged QSO to logging programs, on a session bus of the
// test's own (the test runs under dbus-run-session).
#include "ui/window/LogWindow.h"
#include "core/terminal/Terminal.h"
#include "core/keying/CompanionBus.h"
#include "ui/controls/CampoMemo.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestra::test {
namespace {

// A logging program on the bus, listening for logged QSOs.
class Logger : public QObject {
    Q_OBJECT
public:
    // Gives the logger its own named connection, so it is a separate client on the bus from the
    // application's sessionBus() connection.
    Logger() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logger")))
    {
        // The empty service string matches the VESTRA signal from any sender. The slot's arguments
        // must match the signal's (int, int, QString), or nothing is delivered.
        bus.connect(QString(), CompanionPath, CompanionInterface, QStringLiteral("VESTRA"), this,
                    SLOT(Logged(int, int, QString)));
    }
    // Releases the name "logger" so that the next fixture can connect under it again.
    ~Logger() override { QDBusConnection::disconnectFromBus(QStringLiteral("logger")); }

    // Signals arrive through the event loop, so Listen pumps events for the whole period instead
    // of stopping at the first notice, which lets a second, duplicate notice show too.
    void Listen(int ms = 300)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    struct Notice {
        int first;
        int second;
        QString record;
    };
    std::vector<Notice> notices;

public slots:
    void Logged(int first, int second, const QString& record) { notices.push_back({first, second, record}); }

private:
    QDBusConnection bus;
};

struct BusFixture : testing::Test {
    QTemporaryDir folder;
    FakeOperator op;
    FakeClock clock;
    Terminal terminal{TerminalPorts{&op, &clock}};
    TFormLog log{terminal};
    Logger logger;
    QStringList clipboardTexts;

    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        terminal.SetProgramFolder(folder.path());
        // With the clock fixed, QSO_DATE and TIME_ON in the expected record come out as 20050307
        // and 143200.
        clock.now = QDateTime(QDate(2005, 3, 7), QTime(14, 32), Qt::UTC);
        // Records each clipboard change. Using the log as the context object ends the connection
        // when the log is destroyed.
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &log,
                         [this] { clipboardTexts.append(QApplication::clipboard()->text()); });
    }
};

TEST_F(BusFixture, TheRecordGoesOutOnTheBusAndOnTheClipboardDuringTheSend)
{
    log.EditQRZ()->setText(QStringLiteral("TEST"));
    log.EditName()->setText(QStringLiteral("JOSÉ"));
    // Typing the call already puts it on the clipboard, so the list is cleared to hold only the
    // changes made during the send.
    EXPECT_EQ(QApplication::clipboard()->text(), "TEST");
    clipboardTexts.clear();

    log.ButtonLog()->click();
    logger.Listen();
    const QString record =
        QStringLiteral("<CALL:4>TEST<NAME:5>JOSÉ<MODE:4>HELL<QSO_DATE:8>20050307<TIME_ON:6>143200<EOR>\r\n");
    ASSERT_EQ(logger.notices.size(), 1u);
    EXPECT_EQ(logger.notices[0].first, 0);
    EXPECT_EQ(logger.notices[0].second, 0);
    EXPECT_EQ(logger.notices[0].record, record);
    // The record held the clipboard while the signal went out; then the call
    // sign typed before came back.
    EXPECT_EQ(clipboardTexts, QStringList({record, QStringLiteral("TEST")}));
    QFile file(folder.filePath(QStringLiteral("hell.adi")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith(record.toUtf8()));
}

TEST_F(BusFixture, AFailedWriteSendsNothingAndALongClipboardComesBackCut)
{
    // A directory named like the log file makes the write fail.
    QDir(folder.path()).mkdir(QStringLiteral("hell.adi"));
    log.EditQRZ()->setText(QStringLiteral("TEST"));
    QApplication::clipboard()->setText(QString(3000, u'x'));
    log.ButtonLog()->click();
    logger.Listen();
    EXPECT_TRUE(logger.notices.empty());
    // After the failed write the long clipboard text is still there whole, because nothing was
    // sent.
    EXPECT_EQ(QApplication::clipboard()->text().size(), 3000);

    QDir(folder.path()).rmdir(QStringLiteral("hell.adi"));
    log.ButtonLog()->click();
    logger.Listen();
    EXPECT_EQ(logger.notices.size(), 1u);
    // After a successful send, the 3000-character text that comes back is cut to 2047 characters.
    EXPECT_EQ(QApplication::clipboard()->text(), QString(2047, u'x'));
}

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    // The clipboard and the widgets need a QApplication, so it is built before any test runs.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "LogBusTest.moc"
