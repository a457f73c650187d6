// Keying and dial read-out through a real rigctld running Hamlib's dummy rig.
#include "support/Rigctld.h"
#include "support/StreamingFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>

namespace vestra::test {
namespace {

class Hamlib : public StreamingFixture {
public:
    // Each test starts with the dummy rig at 14070000 Hz in USB with a 2400 Hz passband, so the
    // first dial reading has known values.
    void SetUp() override
    {
        ASSERT_TRUE(rigctld.Started());
        rigctld.Command({QStringLiteral("F"), QStringLiteral("14070000")});
        rigctld.Command({QStringLiteral("M"), QStringLiteral("USB"), QStringLiteral("2400")});
    }
    // Closing whatever route was open first lets a test call this again and again, as the loops
    // below do, with a different address each time.
    void UseHamlib(const QString& address)
    {
        t.ptt.ClosePort();
        t.settings.PTTPort = Ptt::HamlibPort;
        t.settings.HamlibPort = address;
        t.ptt.SetPort(t.settings.PTTPort);
        t.ptt.OpenPort();
    }
    // Starts a transmission of one word and lets the playback open.
    void StartSending()
    {
        StartReceiving();
        TypeWord("CQ");
        Deliver();
        ASSERT_TRUE(t.sound.TransmitRunning);
    }

    Rigctld rigctld;
};

TEST_F(Hamlib, KeyingAndDialReachTheRig)
{
    UseHamlib(rigctld.Address());
    // The reading is filled in from the rig's answers in the background, so it is polled until it
    // turns valid.
    ASSERT_TRUE(WaitFor([this] { return t.rig.Reading().valid; }));
    EXPECT_EQ(t.rig.Reading().dialHz, 14070000.0);
    EXPECT_EQ(t.rig.Reading().mode, "USB");
    // The dial is followed while it moves.
    rigctld.Command({QStringLiteral("F"), QStringLiteral("7077500")});
    EXPECT_TRUE(WaitFor([this] { return t.rig.Reading().dialHz == 7077500.0; }));

    // rigctld reports the PTT state as the text "0" or "1".
    EXPECT_EQ(rigctld.Ptt(), "0");
    StartSending();
    EXPECT_TRUE(WaitFor([this] { return rigctld.Ptt() == "1"; }));
    PlayAll();
    EXPECT_FALSE(t.sound.TransmitRunning);
    EXPECT_TRUE(WaitFor([this] { return rigctld.Ptt() == "0"; }));
    EXPECT_TRUE(op.messages.empty()) << Messages().join(u'\n').toStdString();
}

TEST_F(Hamlib, StandByPreferencesAndExitReleaseTheRig)
{
    struct ReleaseCase {
        const char* what;
        std::function<void(Hamlib&)> release;
    };
    const ReleaseCase cases[] = {
        {"stand-by or another route in the preferences", [](Hamlib& f) { f.t.ptt.ClosePort(); }},
        {"exit", [](Hamlib& f) { f.t.Shutdown(); }},
    };
    // Each case opens the route afresh and keys again; stopping and playing out at the end returns
    // to receive for the next case.
    for (const ReleaseCase& c : cases) {
        UseHamlib(rigctld.Address());
        StartSending();
        ASSERT_TRUE(WaitFor([this] { return rigctld.Ptt() == "1"; })) << c.what;
        c.release(*this);
        EXPECT_TRUE(WaitFor([this] { return rigctld.Ptt() == "0"; })) << c.what;
        t.sound.StopTransmit();
        PlayAll();
    }
    // The rig itself going away releases the PTT as well.
    {
        // A second terminal keyed on the same rig; it is destroyed at the closing brace.
        Terminal other{TerminalPorts{&op}};
        other.settings.PTTPort = Ptt::HamlibPort;
        other.settings.HamlibPort = rigctld.Address();
        other.SetupPtt();
        other.ptt.KeyOn();
        ASSERT_TRUE(WaitFor([this] { return rigctld.Ptt() == "1"; }));
    }
    // Checked at once, without waiting: the destruction itself must have released the PTT.
    EXPECT_EQ(rigctld.Ptt(), "0");
    EXPECT_TRUE(op.messages.empty()) << Messages().join(u'\n').toStdString();
}

TEST_F(Hamlib, AnUnreachableRigIsReportedOnceAndTransmissionGoesOnUnkeyed)
{
    // A port nobody listens on, so the connection fails.
    UseHamlib(QStringLiteral("localhost:%1").arg(FreeTcpPort()));
    ASSERT_TRUE(WaitFor([this] { return !op.messages.empty(); }));
    EXPECT_TRUE(Messages()[0].startsWith("Cannot reach the rig through Hamlib: ")) << Messages()[0].toStdString();
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);

    StartSending();
    PlayAll();
    EXPECT_TRUE(playback.played == Modulated("CQ "));
    EXPECT_TRUE(t.sound.ReceiveRunning);
    // The wait gives any repeated failure time to raise a second message; exactly one is expected.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(op.messages.size(), 1u);
    EXPECT_FALSE(t.rig.Reading().valid);

    // A rig model Hamlib does not know is reported the same way.
    t.settings.HamlibModel = 999999;
    // Here rigctld is running, so the only fault is the model number.
    UseHamlib(rigctld.Address());
    ASSERT_TRUE(WaitFor([this] { return op.messages.size() == 2; }));
    EXPECT_EQ(Messages()[1], "Cannot reach the rig through Hamlib: unknown rig model 999999");
}

TEST_F(Hamlib, ARigctldLostMidTransmissionIsReportedWithoutHoldingUpTheTerminal)
{
    struct LossCase {
        const char* what;
        void (Rigctld::*lose)();
    };
    const LossCase cases[] = {{"killed", &Rigctld::Kill}, {"frozen", &Rigctld::Stop}};
    for (const LossCase& c : cases) {
        // A rigctld of its own for each case, which is killed or frozen while the fixture's stays
        // untouched.
        Rigctld lost;
        ASSERT_TRUE(lost.Started());
        op.messages.clear();
        UseHamlib(lost.Address());
        StartSending();
        ASSERT_TRUE(WaitFor([&lost] { return lost.Ptt() == "1"; })) << c.what;
        (lost.*c.lose)();

        // The terminal goes on sending and turns round while the rig is gone.
        QElapsedTimer timer;
        timer.start();
        PlayAll();
        t.ptt.KeyOn();
        t.ptt.KeyOff();
        t.ptt.ClosePort();
        t.ptt.OpenPort();
        // The playout, both key calls and the reopen together stay well under the rig's timeouts,
        // so none of them waited on the lost rig.
        EXPECT_LT(timer.elapsed(), 500) << c.what;
        EXPECT_FALSE(t.sound.TransmitRunning) << c.what;
        EXPECT_EQ(playback.played.size(), Modulated("CQ ").size()) << c.what;
        EXPECT_TRUE(WaitFor([this] { return !op.messages.empty(); }, 8000)) << c.what;
        EXPECT_TRUE(Messages()[0].startsWith("Cannot reach the rig through Hamlib: ")) << c.what;
        // Cleared so the size check in the next case counts only that case's audio.
        playback.played.clear();
    }
}

}  // namespace
}  // namespace vestra::test

// The Qt application object exists before any test runs and lives until all have finished.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
