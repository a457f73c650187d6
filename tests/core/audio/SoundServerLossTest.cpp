// The sound server dies in the middle of a transmission keyed through the
// companion route, and nobody is at the window: the release request must
// reach the companion within about a second, before the message that waits
// for the operator. Runs under with-pulseaudio.sh and a private session bus.
#include "core/audio/PortAudioDevice.h"
#include "core/keying/CompanionBus.h"
#include "core/terminal/Terminal.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace vestra::test {
namespace {

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Another program on the bus, noting each keying request as it comes.
class Companion : public QObject {
    Q_OBJECT
public:
    Companion() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("companion")))
    {
        bus.connect(QString(), CompanionPath, CompanionInterface, QStringLiteral("RIDEVEFUNC"), this,
                    SLOT(Request(int, int)));
        clock.start();
    }
    ~Companion() override { QDBusConnection::disconnectFromBus(QStringLiteral("companion")); }
    bool Keyed() const { return !requests.isEmpty() && requests.back() == qMakePair(0, 1); }
    QList<QPair<int, int>> requests;
    qint64 releasedAtMs = -1;
    QElapsedTimer clock;

public slots:
    void Request(int first, int second)
    {
        requests.append({first, second});
        if (first == 0 && second == 0 && releasedAtMs < 0) releasedAtMs = clock.elapsed();
    }

private:
    QDBusConnection bus;
};

// A message box that nobody clicks: it stays up for a while, and notes
// whether the companion still held the key when it came up.
class AbsentOperator : public FakeOperator {
public:
    explicit AbsentOperator(Companion& companion) : companion(companion) {}
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override
    {
        // What the bus had passed on by now reaches the companion's slot.
        WaitUntil([] { return false; }, 200);
        keyedAtMessage.push_back(companion.Keyed());
        FakeOperator::ShowMessage(text, caption, icon);
        QEventLoop box;
        QTimer::singleShot(4000, &box, &QEventLoop::quit);
        box.exec();
    }
    Companion& companion;
    std::vector<bool> keyedAtMessage;
};

TEST(SoundServerLoss, CompanionIsToldToReleaseWithinAboutASecond)
{
    const qint64 server = qEnvironmentVariableIntValue("VESTRA_TEST_SOUND_SERVER_PID");
    ASSERT_GT(server, 0) << "run under with-pulseaudio.sh";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";

    Companion companion;
    AbsentOperator op(companion);
    QTemporaryDir dir;
    PortAudioDevice capture{PortAudioDevice::Direction::Capture};
    PortAudioDevice playback{PortAudioDevice::Direction::Playback};
    Terminal t{TerminalPorts{&op, nullptr, nullptr, &capture, &playback}};
    t.SetProgramFolder(dir.path());
    t.settings.InSoundCard = -1;
    t.settings.OutSoundCard = -1;
    t.settings.PTTPort = 5;
    t.SetupPtt();
    t.OperatingMode = ModeFsk245;

    t.SendString("CQ CQ CQ DE VESTRA VESTRA VESTRA CQ CQ CQ DE VESTRA VESTRA VESTRA K", false);
    ASSERT_TRUE(WaitUntil([&] { return t.TransmitRunning && companion.Keyed(); }, 10000));
    WaitUntil([] { return false; }, 700);  // well into the transmission
    ASSERT_TRUE(t.TransmitRunning);

    const qint64 killedAt = companion.clock.elapsed();
    ASSERT_EQ(::kill(static_cast<pid_t>(server), SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] { return companion.releasedAtMs >= 0; }, 5000)) << "the key was never released";
    const qint64 releasedAfter = companion.releasedAtMs - killedAt;
    EXPECT_LE(releasedAfter, 1500) << "released " << releasedAfter << " ms after the sound server died";

    // The device state comes back to closed without the operator.
    EXPECT_TRUE(WaitUntil([&] { return !t.TransmitRunning && !t.streaming.playbackOpen; }, 8000));
    EXPECT_FALSE(op.messages.empty());
    for (bool keyed : op.keyedAtMessage) EXPECT_FALSE(keyed);
    t.ptt.ClosePort();
}

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "SoundServerLossTest.moc"
