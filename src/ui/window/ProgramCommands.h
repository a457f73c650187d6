#pragma once

#include "core/aids/Desktop.h"
#include "core/aids/ExternalPrograms.h"
#include "core/aids/StandBy.h"

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace vestra {

class Terminal;

// The window's commands that reach outside the program: stand-by, the
// companion and logging programs, the mixer, the help pages and the About box.
class ProgramCommands : public QObject {
    Q_OBJECT
public:
    // A null desktop is the real one.
    ProgramCommands(QMainWindow* window, Terminal& terminal, Desktop* desktop = nullptr);

    void AddFileItems(QMenu* file);
    void AddToolsItems(QMenu* tools);
    void AddHelpMenu(QMenuBar* bar);
    void AddMixerButtons(QToolBar* bar);

    QAction* StandByAction() const { return standByAction; }
    bool StandingBy() const { return standBy.StandingBy(); }
    // The application became active again.
    void ResumeFromStandBy();

private:
    void MenuStandByClick();
    void HandOver(Companion companion);
    void Minimise();
    void ShowAbout();

    QMainWindow* window;
    Terminal& terminal;
    SystemDesktop systemDesktop;
    Desktop& desktop;
    ProgramLauncher launcher;
    StandBy standBy;
    QAction* standByAction = nullptr;
    QMetaObject::Connection activation;
};

}  // namespace vestra
