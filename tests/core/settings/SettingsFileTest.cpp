#include "core/terminal/Terminal.h"
#include "support/Fakes.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vestra {
namespace {

// Saving into a folder the program may not write: the operator is told which
// file and why, and the old file stays as it was. Root may write anywhere,
// so the save runs in a child process that gives up root first.
TEST(SettingsFile, ReadOnlyFolderReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("vestra.ini"));
    const QByteArray old = "CallSign=IZ8OLD\r\nForeign=1\r\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
    ::chmod(QFile::encodeName(ini).constData(), 0644);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        test::FakeOperator op;
        Terminal terminal(TerminalPorts{&op, nullptr, nullptr});
        terminal.SetProgramFolder(dir.path());
        terminal.LoadSettings();
        terminal.settings.CallSign = QStringLiteral("IZ8NEW");
        const bool saved = terminal.SaveSettings();
        const bool reported = op.messages.size() == 1 && op.messages[0].text.contains(ini) &&
                              op.messages[0].icon == MessageIcon::Error;
        ::_exit(saved ? 11 : reported ? 0 : 12);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: save succeeded, 12: no message naming the file";

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

// A full disk at save time (at exit, say): the old file survives byte for
// byte and the operator reads the system's reason.
TEST(SettingsFile, FullDiskReportsTheReasonAndKeepsTheOldFile)
{
    test::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small filesystem needs root";
    const QString ini = disk.FilePath(QStringLiteral("vestra.ini"));
    QByteArray old = "CallSign=IZ8OLD\r\nCQString=CQ DE IZ8OLD\r\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    disk.Fill();

    test::FakeOperator op;
    Terminal terminal(TerminalPorts{&op, nullptr, nullptr});
    terminal.SetProgramFolder(disk.Path());
    terminal.LoadSettings();
    terminal.settings.CallSign = QStringLiteral("IZ8NEW");
    EXPECT_FALSE(terminal.SaveSettings());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Cannot save the settings file %1: No space left on device").arg(ini));

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral(".filler"), QStringLiteral("vestra.ini")}));
}

// The temporary file of a save killed before its rename is removed at the
// next start; names that only look alike stay.
TEST(SettingsFile, LeftoversOfAnInterruptedSaveAreRemovedAtStart)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        bool removed;
    } files[] = {{"vestra.ini.Ab12Cd", true},  {"vestra.ini.zzzzzz", true},  {"vestra.ini.bak", false},
                 {"vestra.ini.Ab12Cd7", false}, {"vestra.ini.Ab-2Cd", false}, {"other.ini.Ab12Cd", false},
                 {"vestra.ini", false}};
    for (const auto& file : files) {
        QFile f(dir.filePath(QString::fromLatin1(file.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CallSign=IZ8OLD\r\n");
    }
    test::FakeOperator op;
    Terminal terminal(TerminalPorts{&op, nullptr, nullptr});
    terminal.SetProgramFolder(dir.path());
    terminal.LoadSettings();
    for (const auto& file : files)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(file.name))), !file.removed) << file.name;
    EXPECT_EQ(terminal.settings.CallSign, QStringLiteral("IZ8OLD"));
}

}  // namespace
}  // namespace vestra
