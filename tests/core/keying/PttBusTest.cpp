// Route 5 on a session bus of its own (the test runs under dbus-run-session).
#include "core/terminal/Terminal.h"
#include "core/keying/CompanionBus.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestra::test {
namespace {

// Another program on the bus, listening for the keying requests.
class Companion : public QObject {
    Q_OBJECT
public:
    Companion() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("companion")))
    {
        bus.connect(QString(), CompanionPath, CompanionInterface, QStringLiteral("RIDEVEFUNC"), this,
                    SLOT(Request(int, int)));
    }
    ~Companion() override { QDBusConnection::disconnectFromBus(QStringLiteral("companion")); }
    QList<QPair<int, int>> requests;

    // Lets the bus deliver what has been sent so far.
    void Listen(int ms = 300)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

public slots:
    void Request(int first, int second) { requests.append({first, second}); }

private:
    QDBusConnection bus;
};

// Notes what the companion had received when a message was shown.
class WatchingOperator : public FakeOperator {
public:
    explicit WatchingOperator(Companion& companion) : companion(companion) {}
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override
    {
        companion.Listen();
        heardAtMessage.push_back(companion.requests.size());
        FakeOperator::ShowMessage(text, caption, icon);
    }
    Companion& companion;
    std::vector<qsizetype> heardAtMessage;
};

TEST(CompanionKeying, KeyUnkeyAndCloseReachTheCompanion)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    Companion companion;
    QTemporaryDir dir;
    Terminal t;
    t.SetProgramFolder(dir.path());
    t.settings.PTTPort = 5;
    t.settings.CloseBRANOK = true;
    t.SetupPtt();
    t.ptt.KeyOn();
    t.ptt.KeyOff();
    t.Shutdown();
    companion.Listen();
    using R = QPair<int, int>;
    EXPECT_EQ(companion.requests, QList<R>({R(0, 1), R(0, 0), R(1, 0)}));
    EXPECT_TRUE(QFile::exists(t.SettingsFileName));

    // Without "Close on exit" the program is left running.
    companion.requests.clear();
    t.settings.CloseBRANOK = false;
    t.Shutdown();
    companion.Listen();
    EXPECT_TRUE(companion.requests.isEmpty());
}

TEST(CompanionKeying, CloseRequestComesAfterTheSettingsAreSavedAndTheRadioUnkeyed)
{
    Companion companion;
    WatchingOperator op(companion);
    QTemporaryDir dir;
    Terminal t{TerminalPorts{&op}};
    t.SetProgramFolder(dir.path());
    // A folder in place of the file: the save reports, and the report shows
    // what the companion had heard by then.
    QDir(dir.path()).mkdir(QStringLiteral("vestra.ini"));
    t.settings.PTTPort = 5;
    t.settings.CloseBRANOK = true;
    t.SetupPtt();
    t.ptt.KeyOn();  // still keyed at exit
    t.Shutdown();
    companion.Listen();
    ASSERT_EQ(op.heardAtMessage.size(), 1u);
    EXPECT_EQ(op.heardAtMessage[0], 1);  // only the key request before the save
    using R = QPair<int, int>;
    EXPECT_EQ(companion.requests, QList<R>({R(0, 1), R(0, 0), R(1, 0)}));
}

// A companion knows we are alive while keyed: the key request comes again
// every second, and our well-known name on the bus goes with our process.
TEST(CompanionKeying, KeyRequestIsRenewedWhileKeyedAndTheNameIsOurs)
{
    Companion companion;
    QTemporaryDir dir;
    Terminal t;
    t.SetProgramFolder(dir.path());
    t.settings.PTTPort = 5;
    t.SetupPtt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    EXPECT_EQ(bus.interface()->serviceOwner(CompanionBusName).value(), bus.baseService());

    using R = QPair<int, int>;
    t.ptt.KeyOn();
    companion.Listen(2600);
    EXPECT_EQ(companion.requests, QList<R>({R(0, 1), R(0, 1), R(0, 1)}));
    t.ptt.KeyOff();
    companion.Listen(1300);
    EXPECT_EQ(companion.requests.size(), 4);
    EXPECT_EQ(companion.requests.back(), R(0, 0));

    // Another route lets the name go.
    t.settings.PTTPort = 0;
    t.SetupPtt();
    EXPECT_FALSE(bus.interface()->isServiceRegistered(CompanionBusName).value());
}

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "PttBusTest.moc"
