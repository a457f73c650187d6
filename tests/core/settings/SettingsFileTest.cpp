#include "core/terminal/Terminal.h"
#include "support/Fakes.h"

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

}  // namespace
}  // namespace vestra
