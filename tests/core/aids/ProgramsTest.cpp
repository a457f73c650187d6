/*
 * Tests how command-line settings become launch plans and how ProgramLauncher carries them out.
 * PlanCommandLine splits a line into a program and arguments, or turns an "explorer.exe" line into
 * one document or address to open. MixerCommandLine maps the mixer setting to a command line.
 * ProgramLauncher works through a FakeDesktop that records each start or open in its log, and
 * through a FakeOperator that collects the messages shown to the user. The last test checks that
 * every help document the menus offer exists under the source tree's data folder.
 */
#include "support/FakeDesktop.h"
#include "core/aids/ExternalPrograms.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vestra::test {
namespace {

TEST(CommandLines, SplitAsAShellWouldOrHandedToTheOpener)
{
    using Kind = LaunchPlan::Kind;
    struct Case {
        QString line;
        Kind kind;
        QString program;
        QStringList arguments;
    };
    // Quoting follows the shell. Double quotes, single quotes and a backslash before a space all
    // join words, and single quotes keep $HOME literal. A leading explorer.exe, matched in any
    // case, becomes an Open of the rest of the line, with backslashes turned into slashes and
    // spaces kept. "explorer.exe.sh" is a program to start, because only the whole first word
    // counts as the opener.
    const Case cases[] = {
        {"", Kind::Nothing, "", {}},
        {"   ", Kind::Nothing, "", {}},
        {"logbook", Kind::Start, "logbook", {}},
        {"  fldigi   --config-dir  /home/op/.mt63 ", Kind::Start, "fldigi", {"--config-dir", "/home/op/.mt63"}},
        {R"("/opt/my log/log" -c 'a b' x\ y)", Kind::Start, "/opt/my log/log", {"-c", "a b", "x y"}},
        {R"(prog "say \"hi\"" '$HOME')", Kind::Start, "prog", {R"(say "hi")", "$HOME"}},
        {R"(explorer.exe /opt/v t/help\help.htm)", Kind::Open, "/opt/v t/help/help.htm", {}},
        {"EXPLORER.EXE https://example.org/a?b=c", Kind::Open, "https://example.org/a?b=c", {}},
        {"explorer.exe ", Kind::Nothing, "", {}},
        {"explorer.exe.sh run", Kind::Start, "explorer.exe.sh", {"run"}},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanCommandLine(c.line);
        // Each expectation prints the input line, so a failure names its case.
        EXPECT_EQ(plan.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(plan.program, c.program) << c.line.toStdString();
        EXPECT_EQ(plan.arguments, c.arguments) << c.line.toStdString();
    }
}

TEST(CommandLines, MixerStandsForTheDesktopVolumeControlOrRunsAsWritten)
{
    struct Case {
        QString mixer;
        bool input;
        QString expected;
    };
    // A bare SNDVOL32, in any case, becomes pavucontrol on tab 3 for output or tab 4 for input.
    // Any other mixer, including SNDVOL32 with its own arguments, runs as written with /play or
    // /record appended.
    const Case cases[] = {
        {"SNDVOL32", false, "pavucontrol --tab=3"},  // output devices page
        {"SNDVOL32", true, "pavucontrol --tab=4"},   // input devices page
        {"sndvol32", true, "pavucontrol --tab=4"},
        {"alsamixer -c 1", false, "alsamixer -c 1 /play"},
        {"alsamixer -c 1", true, "alsamixer -c 1 /record"},
        {"SNDVOL32 /x", true, "SNDVOL32 /x /record"},
        {"", false, ""},  // no mixer set: nothing to start
        {"  ", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixerCommandLine(c.mixer, c.input), c.expected) << c.mixer.toStdString() << c.input;
}

class Launching : public ::testing::Test {
public:
    FakeDesktop desktop;
    FakeOperator op;
    // Members are constructed in declaration order, so desktop and op already exist when the
    // launcher receives them.
    ProgramLauncher launcher{desktop, op};
};

TEST_F(Launching, StartsDetachedWithTheShowState)
{
    EXPECT_TRUE(launcher.Run(MixerCommandLine(QStringLiteral("SNDVOL32"), true), ShowState::Normal));
    EXPECT_TRUE(launcher.Run(QStringLiteral("'my logger' --big"), ShowState::Maximised));
    // A start is logged as the program, then its arguments in brackets; Maximised adds " max" and
    // Normal adds nothing.
    EXPECT_EQ(desktop.log, (QStringList{"start pavucontrol [--tab=4]", "start my logger [--big] max"}));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Launching, EmptyCommandStartsNothingSilently)
{
    // An empty command counts as success: nothing is started and nothing is reported.
    EXPECT_TRUE(launcher.Run(QString(), ShowState::Maximised));
    EXPECT_TRUE(desktop.log.isEmpty());
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(Launching, MissingProgramGivesAClearMessage)
{
    // Names in missingPrograms make the fake desktop fail to start them, which gives one Error
    // message quoting the whole command line.
    desktop.missingPrograms << QStringLiteral("nosuchlogger");
    EXPECT_FALSE(launcher.Run(QStringLiteral("nosuchlogger --x"), ShowState::Maximised));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_TRUE(op.messages[0].text.contains(QStringLiteral("Cannot start nosuchlogger --x")));
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
}

TEST_F(Launching, DocumentsComeFromTheProgramFolderNotTheCurrentDirectory)
{
    QTemporaryDir program, elsewhere;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("help")));
    QFile page(program.path() + QStringLiteral("/help/help.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const QString saved = QDir::currentPath();
    // With the current directory moved to an unrelated empty folder, a lookup relative to it would
    // find nothing.
    QDir::setCurrent(elsewhere.path());

    // The document path uses a backslash and is resolved against the program folder. The folder is
    // given with a trailing slash, and the file is opened by its absolute path with slashes.
    EXPECT_TRUE(launcher.OpenDocument(program.path() + QLatin1Char('/'), QStringLiteral("help\\help.htm")));
    // A missing document returns false and reports its full resolved path.
    EXPECT_FALSE(launcher.OpenDocument(program.path() + QLatin1Char('/'), QStringLiteral("help\\faq_hell.htm")));
    // The working directory is restored before the checks so later tests see the original one.
    QDir::setCurrent(saved);

    EXPECT_EQ(desktop.log, QStringList{QStringLiteral("open ") + program.path() + QStringLiteral("/help/help.htm")});
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("The file %1/help/faq_hell.htm was not found").arg(program.path()));
}

TEST(ShippedHelp, EveryDocumentTheMenusOfferIsShipped)
{
    for (const HelpDocument& document : HelpDocuments()) {
        QString path = document.path;
        // Menu paths use backslashes, so they are converted before the file system check.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        EXPECT_TRUE(QFile::exists(QStringLiteral(VESTRA_SOURCE_DIR "/data/") + path)) << path.toStdString();
    }
    // Guards against a pass where the loop above checked nothing.
    EXPECT_FALSE(HelpDocuments().empty());
}

}  // namespace
}  // namespace vestra::test
