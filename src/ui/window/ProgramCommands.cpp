/*
 * Builds the window's File and Tools items, the help menu and the mixer toolbar buttons, and
 * routes them to a ProgramLauncher and a StandBy object that share the desktop and the terminal's
 * operator. Stand-by and companion hand-overs both end in Minimise. Minimise checks the stand-by
 * action and connects once to application activation, and ResumeFromStandBy removes that
 * connection and resumes. AddFileItems must run before any path reaches Minimise or
 * ResumeFromStandBy, because both use standByAction.
 */
#include "ui/window/ProgramCommands.h"

#include "ui/dialogs/AboutBox.h"
#include "core/terminal/Terminal.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vestra {

namespace {

// Longest wait for the capture buffers before a hand-over goes ahead.
constexpr int CaptureWaitMs = 5000;

}  // namespace

// desktop binds to the caller's object, or to the owned systemDesktop when the pointer is null.
// launcher and standBy read this->desktop, so the header's member order (systemDesktop, then
// desktop, then launcher and standBy) is what makes these initialisers valid. The window is the
// QObject parent, so it deletes this object.
ProgramCommands::ProgramCommands(QMainWindow* window, Terminal& terminal, Desktop* desktop)
    : QObject(window),
      window(window),
      terminal(terminal),
      desktop(desktop ? *desktop : systemDesktop),
      launcher(this->desktop, terminal.Operator()),
      standBy(terminal, this->desktop, terminal.Operator())
{
}

void ProgramCommands::AddFileItems(QMenu* file)
{
    // The action is kept so Minimise and ResumeFromStandBy can set its check mark. Because it is
    // checkable, a click first toggles the mark before MenuStandByClick sets it checked again.
    standByAction = file->addAction(QStringLiteral("&Stand by"), QKeySequence(Qt::CTRL | Qt::Key_B), this,
                                    &ProgramCommands::MenuStandByClick);
    standByAction->setCheckable(true);
}

void ProgramCommands::AddToolsItems(QMenu* tools)
{
    tools->addSeparator();
    tools->addAction(QStringLiteral("&View Callbook"), this, [this] {
        // The lambda captures only this, so terminal.ProgramFolder is read at each click rather
        // than when the menu is built.
        launcher.OpenDocument(terminal.ProgramFolder, QStringLiteral("Databases\\callbook.htm"));
    });
    tools->addAction(QStringLiteral("Lo&g program"), QKeySequence(Qt::CTRL | Qt::Key_G), this,
                     [this] { launcher.Run(terminal.settings.LogProgram, ShowState::Maximised); });
    tools->addAction(QStringLiteral("&MT63"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                     [this] { HandOver(Companion::MT63); });
    tools->addAction(QStringLiteral("PS&K 31"), QKeySequence(Qt::CTRL | Qt::Key_K), this,
                     [this] { HandOver(Companion::PSK31); });
    tools->addAction(QStringLiteral("Stream"), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                     [this] { HandOver(Companion::Stream); });
}

void ProgramCommands::AddHelpMenu(QMenuBar* bar)
{
    QMenu* help = bar->addMenu(QStringLiteral("&?"));
    // Each document's path is copied into its own lambda, so the actions do not depend on the list
    // HelpDocuments() returned. startsGroup puts a separator before that item.
    for (const HelpDocument& document : HelpDocuments()) {
        const QString path = document.path;
        if (document.startsGroup) help->addSeparator();
        help->addAction(document.caption, this, [this, path] { launcher.OpenDocument(terminal.ProgramFolder, path); });
    }
    help->addSeparator();
    help->addAction(QStringLiteral("&About"), this, &ProgramCommands::ShowAbout);
}

void ProgramCommands::AddMixerButtons(QToolBar* bar)
{
    const struct {
        const char* name;
        const char* hint;
        bool input;
    } buttons[] = {{"ToolButton3", "Set input volume", true}, {"ToolButton2", "Set output volume", false}};
    // input is copied into each lambda, so one loop gives the In and Out buttons different mixer
    // command lines.
    for (const auto& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(b.input ? QStringLiteral("In") : QStringLiteral("Out"));
        button->setToolTip(QString::fromLatin1(b.hint));
        bar->addWidget(button);
        const bool input = b.input;
        connect(button, &QToolButton::clicked, this, [this, input] {
            launcher.Run(MixerCommandLine(terminal.settings.MixerProgram, input), ShowState::Normal);
        });
    }
}

void ProgramCommands::MenuStandByClick()
{
    standBy.Enter();
    Minimise();
}

void ProgramCommands::HandOver(Companion companion)
{
    // The deadline starts before the hand-over, so CaptureWaitMs bounds the whole wait. The
    // callback keeps events flowing for up to 50 ms per call and returns false once the deadline
    // has passed.
    const QDeadlineTimer deadline(CaptureWaitMs);
    standBy.HandOver(companion, [&deadline] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !deadline.hasExpired();
    });
    Minimise();
}

// The check mark shows the stand-by; the next activation of the
// application takes the sound card and the port back.
void ProgramCommands::Minimise()
{
    standByAction->setChecked(true);
    // The handler is connected only while no connection is held, so repeated stand-bys or
    // hand-overs do not stack handlers that would resume more than once.
    if (!activation)
        activation = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive) ResumeFromStandBy();
        });
    window->showMinimized();
}

void ProgramCommands::ResumeFromStandBy()
{
    // An activation that comes while not standing by leaves the connection and the check mark as
    // they are.
    if (!standBy.StandingBy()) return;
    // Clearing the handle after disconnecting lets the next Minimise connect afresh.
    disconnect(activation);
    activation = {};
    standByAction->setChecked(false);
    standBy.Resume();
}

void ProgramCommands::ShowAbout()
{
    // The box is modal over the main window and is destroyed when exec() returns.
    AboutBox box(window);
    box.exec();
}

}  // namespace vestra
