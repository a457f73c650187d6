#pragma once

#include "core/aids/Desktop.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vestra {

class OperatorInterface;

// A command line turned into what the desktop should do with it.
struct LaunchPlan {
    enum class Kind { Nothing, Start, Open } kind = Kind::Nothing;
    QString program;  // Start: the program; Open: the path or address
    QStringList arguments;
};

// Command lines stored in the settings are whole command lines; the
// "explorer.exe " prefix asks for the desktop's opener.
LaunchPlan PlanCommandLine(const QString& line);

// The mixer command for the output ("/play") or input ("/record") volume.
// "SNDVOL32" stands for the desktop's volume control; an empty setting
// gives an empty command line.
QString MixerCommandLine(const QString& mixerProgram, bool input);

// A help page the "&?" menu offers, relative to the program folder. Only
// pages that ship with the program are listed.
struct HelpDocument {
    QString caption;
    QString path;
    bool startsGroup = false;  // a separator goes before it
};
const std::vector<HelpDocument>& HelpDocuments();

// Runs command lines through the desktop and tells the operator when one
// cannot start.
class ProgramLauncher {
public:
    ProgramLauncher(Desktop& desktop, OperatorInterface& op) : desktop(desktop), op(op) {}

    // False when something should have started or opened and did not.
    bool Run(const QString& commandLine, ShowState show);
    // A document shipped in the program folder ("help\help.htm").
    bool OpenDocument(const QString& programFolder, const QString& relativePath);

private:
    Desktop& desktop;
    OperatorInterface& op;
};

}  // namespace vestra
