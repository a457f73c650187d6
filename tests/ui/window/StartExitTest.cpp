/*
 * Starts the built program offscreen in a temporary folder of its own, sends it a termination
 * signal once it is running, and reads back the settings file it leaves behind. RunAndTerminate is
 * the shared path: the process must exit normally, not be killed by the signal, and vestra.ini
 * must exist afterwards. One test prepares a settings file and checks that each of four signals
 * saves it with its lines in order. Another starts with no settings file at all and checks the
 * defaults it writes.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray RunAndTerminate(const QString& folder, int signal)
{
    QProcess vestra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vestra.setProcessEnvironment(env);
    vestra.setProgram(folder + QStringLiteral("/vestra"));
    vestra.start();
    EXPECT_TRUE(vestra.waitForStarted(10000));
    QThread::msleep(1500);  // let it reach its event loop
    ::kill(static_cast<pid_t>(vestra.processId()), signal);
    EXPECT_TRUE(vestra.waitForFinished(20000));
    // QProcess reports CrashExit when the signal ends the process, so NormalExit means the program
    // handled the signal and returned; its stderr is printed if not.
    EXPECT_EQ(vestra.exitStatus(), QProcess::NormalExit) << vestra.readAllStandardError().constData();
    QFile ini(folder + QStringLiteral("/vestra.ini"));
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly));
    // If the file cannot be opened, the failed expectation is recorded and an empty array is
    // returned, which the callers' checks then reject.
    return ini.readAll();
}

// The built program and its filter files (missing ones would stop the start
// at a message box) in a folder of its own.
void CopyProgram(const QString& folder)
{
    QFile::copy(QStringLiteral(VESTRA_BINARY_DIR "/vestra"), folder + QStringLiteral("/vestra"));
    const QDir filters(QStringLiteral(VESTRA_BINARY_DIR "/filters"));
    QDir(folder).mkdir(QStringLiteral("filters"));
    for (const QString& name : filters.entryList(QDir::Files))
        QFile::copy(filters.filePath(name), folder + QStringLiteral("/filters/") + name);
}

// The built program in a folder of its own, holding a prepared settings file.
QString PrepareFolder(const QTemporaryDir& dir, const QByteArray& ini)
{
    const QString folder = dir.path();
    CopyProgram(folder);
    QFile f(folder + QStringLiteral("/vestra.ini"));
    f.open(QIODevice::WriteOnly);
    f.write(ini);
    return folder;
}

TEST(StartExit, TerminationSignalsSaveTheSettingsLikeExit)
{
    // Each signal gets a fresh QTemporaryDir, so one run's saved file never feeds the next.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        QTemporaryDir dir;
        const QString folder = PrepareFolder(dir,
                                             "; kept\r\n"
                                             "bigdisplay=off\r\n"
                                             "no equals sign here\r\n"
                                             "CallSign=IZ8XYZ\r\n"
                                             "WindowMaximized=off\r\n"
                                             "WindowLeft=40\r\n"
                                             "WindowTop=30\r\n"
                                             "WindowWidth=700\r\n"
                                             "WindowHeight=500\r\n");
        const QByteArray saved = RunAndTerminate(folder, signal);
        const QList<QByteArray> lines = saved.split('\n');
        // The prepared file has nine CRLF lines, so ten pieces is the fewest a file that keeps
        // them can split into; splitting on '\n' leaves each '\r' in place.
        ASSERT_GE(lines.size(), 10) << saved.constData();
        EXPECT_EQ(lines[0], "; kept\r");
        // The key written in lower case comes back as "BigDisplay", with its value kept.
        EXPECT_EQ(lines[1], "BigDisplay=off\r");
        EXPECT_EQ(lines[2], "no equals sign here\r");
        EXPECT_EQ(lines[3], "CallSign=IZ8XYZ\r");
        EXPECT_EQ(lines[4], "WindowMaximized=off\r");
        EXPECT_EQ(lines[7], "WindowWidth=700\r");
        EXPECT_EQ(lines[8], "WindowHeight=500\r");
        // A setting missing from the prepared file is still written when the program saves.
        EXPECT_TRUE(saved.contains("FFTEnabled=on\r\n"));
    }
}

// With no vestra.ini, BigDisplay is the first line written, and WindowWidth is 0 while the window
// stays maximized.
TEST(StartExit, FirstStartWritesDefaultsAndStaysMaximized)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    CopyProgram(folder);
    const QByteArray saved = RunAndTerminate(folder, SIGTERM);
    EXPECT_TRUE(saved.startsWith("BigDisplay=on\r\n"));
    EXPECT_TRUE(saved.contains("WindowMaximized=on\r\n"));
    EXPECT_TRUE(saved.contains("WindowWidth=0\r\n"));
}

}  // namespace
