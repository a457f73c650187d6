// The sound server dies in the middle of a transmission keyed through the
// companion route, and nobody is at the window: the release request must
// reach the companion within about a second, before the message that waits
// for the operator. Runs under with-pulseaudio.sh and a private session bus.
#include "core/audio/PortAudioDevice.h"
#include "core/keying/CompanionBus.h"
#include "core/terminal/Terminal.h"
#include "support/Fakes.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace vestra::test {
namespace {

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

class SoundServerLoss : public ::testing::Test {
public:
    SoundServerLoss()
    {
        t.SetProgramFolder(dir.path());
        t.settings.InSoundCard = -1;
        t.settings.OutSoundCard = -1;
        t.settings.PTTPort = 5;
        t.SetupPtt();
        t.modes.OperatingMode = ModeFsk245;
    }
    ~SoundServerLoss() override { t.ptt.ClosePort(); }

    // Keyed through the companion and well into the transmission.
    void TransmitKeyed()
    {
        ASSERT_GT(server, 0) << "run under with-pulseaudio.sh";
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        t.transmitter.SendString("CQ CQ CQ DE VESTRA VESTRA VESTRA CQ CQ CQ DE VESTRA VESTRA VESTRA K", false);
        ASSERT_TRUE(WaitUntil([&] { return t.sound.TransmitRunning && companion.Keyed(); }, 10000));
        WaitUntil([] { return false; }, 700);
        ASSERT_TRUE(t.sound.TransmitRunning);
    }

    const pid_t server = static_cast<pid_t>(qEnvironmentVariableIntValue("VESTRA_TEST_SOUND_SERVER_PID"));
    Companion companion;
    AbsentOperator op{companion};
    QTemporaryDir dir;
    PortAudioDevice capture{PortAudioDevice::Direction::Capture};
    PortAudioDevice playback{PortAudioDevice::Direction::Playback};
    Terminal t{TerminalPorts{&op, nullptr, nullptr, &capture, &playback}};
};

TEST_F(SoundServerLoss, KilledServerIsReleasedWithinAboutASecond)
{
    TransmitKeyed();
    const qint64 killedAt = companion.clock.elapsed();
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] { return companion.releasedAtMs >= 0; }, 5000)) << "the key was never released";
    const qint64 releasedAfter = companion.releasedAtMs - killedAt;
    EXPECT_LE(releasedAfter, 1500) << "released " << releasedAfter << " ms after the sound server died";

    // The device state comes back to closed without the operator.
    EXPECT_TRUE(WaitUntil([&] { return !t.sound.TransmitRunning && !t.sound.streaming.playbackOpen; }, 8000));
    EXPECT_FALSE(op.messages.empty());
    for (bool keyed : op.keyedAtMessage) EXPECT_FALSE(keyed);
}

// A server that stops answering returns no buffer and no error: the
// watchdog releases the key, the device is let go without waiting for it,
// and the event loop keeps turning all along.
TEST_F(SoundServerLoss, HungServerIsReleasedByTheWatchdogWithoutBlocking)
{
    TransmitKeyed();
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    const qint64 stoppedAt = companion.clock.elapsed();
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    sinceTick.start();
    ticker.start(20);
    const bool released = WaitUntil([&] { return companion.releasedAtMs >= 0; }, 6000);
    const bool closed = WaitUntil([&] { return !t.sound.streaming.playbackOpen && !t.sound.TransmitRunning; }, 3000);
    ticker.stop();
    ::kill(server, SIGCONT);
    ASSERT_TRUE(released) << "the key was never released";
    const qint64 releasedAfter = companion.releasedAtMs - stoppedAt;
    // No lower bound: the watchdog counts from the last buffer the server
    // finished, which may be a little before it stopped.
    EXPECT_LE(releasedAfter, 3500) << "released " << releasedAfter << " ms after the sound server stopped";
    EXPECT_TRUE(closed);
    EXPECT_EQ(op.messages.size(), 1u);
    // The message box itself keeps the loop turning; only a blocked GUI
    // thread leaves a long gap.
    EXPECT_LT(longestGap, 500);
    for (bool keyed : op.keyedAtMessage) EXPECT_FALSE(keyed);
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
