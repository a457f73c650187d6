/*
 * Turns stored command lines into actions on the desktop. PlanCommandLine sorts a line into
 * nothing, a program to start with its arguments, or a path or address to open.
 * ProgramLauncher::Run carries out the plan through Desktop and reports failures through
 * OperatorInterface. OpenDocument builds an opener line for a help page and sends it through the
 * same route.
 */
#include "core/aids/ExternalPrograms.h"

#include "core/terminal/OperatorInterface.h"
#include "core/aids/CommandLine.h"

#include <QFileInfo>

namespace vestra {

namespace {

// The trailing blank is part of the prefix, so a bare "explorer.exe" is split as a program to
// start.
const QString OpenerPrefix = QStringLiteral("explorer.exe ");
const QString DefaultMixer = QStringLiteral("SNDVOL32");
const QString LaunchCaption = QStringLiteral("Start program");

bool IsAddress(const QString& target)
{
    // Anything holding a scheme separator or starting with mailto: counts as an address, so it is
    // neither converted to slashes nor checked for existence.
    return target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
}

}  // namespace

const std::vector<HelpDocument>& HelpDocuments()
{
    // Paths use backslashes; PlanCommandLine turns them into slashes when OpenDocument sends them
    // through the opener prefix.
    static const std::vector<HelpDocument> documents = {
        {QStringLiteral("&Help"), QStringLiteral("help\\help.htm")},
        {QStringLiteral("German language help"), QStringLiteral("help\\help_german.htm")},
        {QStringLiteral("Italian language help"), QStringLiteral("help\\help_italian.htm")},
        {QStringLiteral("Spanish language help"), QStringLiteral("help\\help_spanish.htm")},
        {QStringLiteral("French language help"), QStringLiteral("help\\help_french.htm")},
        {QStringLiteral("Czech language help"), QStringLiteral("help\\help_czech.htm")},
        {QStringLiteral("Japanese language help"), QStringLiteral("help\\help_japanese.htm")},
        {QStringLiteral("&Frequently Asked Questions (FAQ)"), QStringLiteral("help\\faq_hell.htm")},
        // The web-site items open pages that ship with the program, so they
        // work without a network and never lead to an address that may vanish.
        {QStringLiteral("Hellschreiber &Web site"), QStringLiteral("help\\hellschreiber.htm"), true},
        {QStringLiteral("Author's Web site"), QStringLiteral("help\\about.htm")},
    };
    return documents;
}

LaunchPlan PlanCommandLine(const QString& line)
{
    LaunchPlan plan;
    if (line.startsWith(OpenerPrefix, Qt::CaseInsensitive)) {
        // The rest is one path or address, blanks included.
        QString target = line.mid(OpenerPrefix.size()).trimmed();
        if (target.isEmpty()) return plan;
        // Only file paths are converted: "explorer.exe help\help.htm" opens help/help.htm, while
        // an address keeps its text untouched.
        if (!IsAddress(target)) target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        plan.kind = LaunchPlan::Kind::Open;
        plan.program = target;
        return plan;
    }
    // Any other line is split as a shell would, the first word being the program and the rest its
    // arguments; a blank line stays Nothing.
    QStringList words = SplitCommandLine(line);
    if (words.isEmpty()) return plan;
    plan.kind = LaunchPlan::Kind::Start;
    plan.program = words.takeFirst();
    plan.arguments = words;
    return plan;
}

QString MixerCommandLine(const QString& mixerProgram, bool input)
{
    // No mixer set: nothing to start, rather than a program named "/play".
    if (mixerProgram.trimmed().isEmpty()) return {};
    // The default is matched ignoring case and surrounding blanks and stands for pavucontrol, tab
    // 4 for input and 3 for output. Any other program gets " /record" or " /play" appended to the
    // setting as given.
    if (mixerProgram.trimmed().compare(DefaultMixer, Qt::CaseInsensitive) == 0)
        return input ? QStringLiteral("pavucontrol --tab=4") : QStringLiteral("pavucontrol --tab=3");
    return mixerProgram + (input ? QStringLiteral(" /record") : QStringLiteral(" /play"));
}

bool ProgramLauncher::Run(const QString& commandLine, ShowState show)
{
    const LaunchPlan plan = PlanCommandLine(commandLine);
    switch (plan.kind) {
        case LaunchPlan::Kind::Nothing:
            // An empty plan counts as success, so an unset command line raises no message.
            return true;
        case LaunchPlan::Kind::Open:
            // A local file is checked first, so a missing file gets its own message, distinct from
            // having no program to open it.
            if (!IsAddress(plan.program) && !QFileInfo::exists(plan.program)) {
                op.ShowMessage(QStringLiteral("The file %1 was not found").arg(plan.program), LaunchCaption,
                               MessageIcon::Error);
                return false;
            }
            if (desktop.Open(plan.program)) return true;
            op.ShowMessage(QStringLiteral("No program opens %1").arg(plan.program), LaunchCaption, MessageIcon::Error);
            return false;
        case LaunchPlan::Kind::Start:
            if (desktop.StartDetached(plan.program, plan.arguments, show)) return true;
            // The message quotes the whole command line, not just the program.
            op.ShowMessage(QStringLiteral("Cannot start %1: the program was not found or cannot run").arg(commandLine),
                           LaunchCaption, MessageIcon::Error);
            return false;
    }
    return false;
}

bool ProgramLauncher::OpenDocument(const QString& programFolder, const QString& relativePath)
{
    // programFolder is joined straight to the relative path, so it must end in a separator. The
    // maximised state reaches Run, but the Open branch does not pass it on.
    return Run(OpenerPrefix + programFolder + relativePath, ShowState::Maximised);
}

}  // namespace vestra
