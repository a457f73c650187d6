/*
 * Exercises the Terminal's transmitter-keying paths. Each test picks a PTTPort route in the
 * settings, applies it with SetupPtt, then drives KeyOn, KeyOff and the close calls. In the
 * fixture tests, the fake serial lines record every open, close and line-state call in lines.log,
 * and the fake operator collects each message shown. Route 0 keys nothing, the numbered serial
 * routes go through a device path derived from the COM number, and route 5 may start an external
 * keying program from a shell-like command line. The last two tests use the real QtSerialLines on
 * pseudo-terminals, so they need socat and POSIX pty support.
 */
#include "core/aids/CommandLine.h"
#include "core/keying/QtSerialLines.h"
#include "support/AudioFakes.h"
#include "support/StreamingFixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QThread>

namespace vestra::test {
namespace {

using Keying = StreamingFixture;

TEST_F(Keying, RouteZeroDoesNothing)
{
    // Route 0 must ignore the program setting: LoadBRANOK is on with a command that would create a
    // marker file, so a program started by mistake would leave that file behind.
    t.settings.PTTPort = 0;
    t.settings.LoadBRANOK = true;
    t.settings.BRANOKProgram = "touch " + dir.filePath("started");
    // Closing the port and clearing the log first drops what the fixture itself opened, so the log
    // checked at the end holds only what route 0 did.
    t.ptt.ClosePort();
    lines.log.clear();
    t.SetupPtt();
    t.ptt.KeyOn();
    t.ptt.KeyOff();
    t.ptt.ClosePort();
    t.ptt.CloseKeyingProgram();
    EXPECT_TRUE(lines.log.isEmpty());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("started")));
}

TEST_F(Keying, AbsentPortIsReportedOnceAndTransmissionStillWorks)
{
    // refuseOpen makes the fake lines fail Open; the log entry shows that COM2 maps to /dev/ttyS1,
    // one below the COM number.
    lines.refuseOpen = true;
    t.settings.PTTPort = 2;
    t.SetupPtt();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "Cannot open COM2");
    EXPECT_EQ(op.messages[0].caption, "COM Port");
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(lines.log.contains("open /dev/ttyS1"));

    // A refused port must not block transmission: typed text is still modulated and played whole,
    // reception resumes, and no second message is added.
    StartReceiving();
    TypeWord("CQ");
    Deliver();
    ASSERT_TRUE(t.sound.TransmitRunning);
    PlayAll();
    EXPECT_TRUE(playback.played == Modulated("CQ "));
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_EQ(op.messages.size(), 1u);
}

TEST_F(Keying, ChangingPortReleasesTheOldOneFirst)
{
    // A COM3 link in the program folder is opened in place of the system device, as the expected
    // open path shows, while DevicePath(4) with no such link falls back to /dev/ttyS3.
    QFile::link("/dev/null", dir.filePath("COM3"));
    lines.log.clear();
    // What the preferences dialog does on a new choice.
    t.ptt.ClosePort();
    t.settings.PTTPort = 3;
    t.ptt.SetPort(t.settings.PTTPort);
    t.ptt.OpenPort();
    // The old port is closed before the new one is opened, and the new one gets both control lines
    // set to 0 right after opening.
    EXPECT_EQ(lines.log, QStringList({"close", "open " + dir.filePath("COM3"), "lines 0 0"}));
    EXPECT_EQ(t.ptt.DevicePath(4), "/dev/ttyS3");
}

TEST_F(Keying, KeyingProgramStartsOnlyOnRouteFiveWhenAsked)
{
    const struct {
        int port;
        bool load;
        bool started;
    } cases[] = {{5, true, true}, {5, false, false}, {1, true, false}};
    for (const auto& c : cases) {
        // Port and load flag go into the marker's name, so each case looks for its own file.
        const QString marker = dir.filePath(QStringLiteral("started %1 %2").arg(c.port).arg(c.load));
        t.settings.PTTPort = c.port;
        t.settings.LoadBRANOK = c.load;
        t.settings.BRANOKProgram = "touch '" + marker + "'";
        t.SetupPtt();
        // The marker may appear only after SetupPtt returns, so this polls up to 200 times 10 ms;
        // cases that must not start skip the wait.
        for (int i = 0; i < 200 && !QFile::exists(marker) && c.started; ++i) QThread::msleep(10);
        EXPECT_EQ(QFile::exists(marker), c.started) << c.port << c.load;
    }
    t.settings.PTTPort = 5;
    t.settings.LoadBRANOK = true;
    // A program that cannot be started gives exactly one message quoting the full command line,
    // arguments included.
    t.settings.BRANOKProgram = "/nonexistent/ridevefunc-companion --fast";
    op.messages.clear();
    t.SetupPtt();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "Cannot start /nonexistent/ridevefunc-companion --fast");
}

TEST_F(Keying, RouteFiveWithoutSessionBusDoesNothing)
{
    // With DBUS_SESSION_BUS_ADDRESS unset, route 5 must still key, unkey and close without showing
    // anything.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    t.settings.PTTPort = 5;
    t.settings.CloseBRANOK = true;
    t.SetupPtt();
    t.ptt.KeyOn();
    t.ptt.KeyOff();
    t.ptt.CloseKeyingProgram();
    EXPECT_TRUE(op.messages.empty());
}

TEST(CommandLine, SplitsAsAShellDoes)
{
    const struct {
        const char* line;
        QStringList words;
    } cases[] = {
        {"  prog  -a   b ", {"prog", "-a", "b"}},
        {"'/opt/my radio/prog' \"x y\" z", {"/opt/my radio/prog", "x y", "z"}},
        {"a\\ b \"q\\\"uote\" ''", {"a b", "q\"uote", ""}},
        {"", {}},
    };
    // Runs of blanks separate words, single and double quotes group, a backslash escapes a blank
    // or a quote, '' gives one empty word, and an empty line gives no words.
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// A pseudo-terminal opens like a serial port but has no control lines.
TEST(SerialPort, PortRefusingTheControlLinesIsReported)
{
    QTemporaryDir dir;
    QProcess socat;
    // socat joins two raw pseudo-terminals and links one as COM1 in the temporary folder, where
    // route 1 looks for it.
    socat.start("socat", {"pty,raw,echo=0,link=" + dir.filePath("COM1"), "pty,raw,echo=0"});
    ASSERT_TRUE(socat.waitForStarted());
    // Waits up to five seconds for socat to create the link.
    for (int i = 0; i < 500 && !QFile::exists(dir.filePath("COM1")); ++i) QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(dir.filePath("COM1")));

    FakeOperator op;
    QtSerialLines lines;
    // The sixth TerminalPorts entry is the serial-lines object; passing the real QtSerialLines
    // lets the pty's refusal reach the operator, once, even though KeyOn and KeyOff are both
    // called.
    Terminal t{TerminalPorts{&op, nullptr, nullptr, nullptr, nullptr, &lines}};
    t.SetProgramFolder(dir.path());
    t.settings.PTTPort = 1;
    t.SetupPtt();
    t.ptt.KeyOn();
    t.ptt.KeyOff();
    t.ptt.ClosePort();
    socat.terminate();
    socat.waitForFinished();

    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text,
              "COM1 does not accept DTR and RTS control: the transmitter cannot be keyed through it");
    EXPECT_EQ(op.messages[0].caption, "COM Port");
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
}

// The kernel drops DTR and RTS on the last close only with HUPCL set: that
// is what releases the transmitter when the process dies without a word.
TEST(SerialPort, OpenedPortHangsUpWhenTheProcessEnds)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString name = QString::fromLocal8Bit(::ptsname(master));
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // HUPCL is cleared on the slave before QtSerialLines opens the same terminal, so finding it
    // set afterwards shows that Open sets it.
    termios tio{};
    ASSERT_EQ(::tcgetattr(slave, &tio), 0);
    tio.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &tio), 0);

    QtSerialLines lines;
    // Open gets the pty's device name; tcgetattr on the slave opened here reads the settings of
    // that same terminal.
    ASSERT_TRUE(lines.Open(name));
    ASSERT_EQ(::tcgetattr(slave, &tio), 0);
    EXPECT_TRUE(tio.c_cflag & HUPCL);
    lines.Close();
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace vestra::test
