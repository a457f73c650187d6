/*
 * Checks the program-level commands by attaching ProgramCommands to a bare QMainWindow and
 * recording what it asks a fake desktop to do. These commands cover stand by, external programs,
 * the mixer buttons and the help menu. The constructor builds the File, Tools and ? menus and the
 * mixer toolbar in the menu bar. Each test triggers items or buttons, then compares the desktop's
 * log, the core state held by StreamingFixture, or the sound lines. Messages() empty at the end
 * shows that nothing went wrong silently.
 */
#include "support/FakeDesktop.h"
#include "support/QApplicationEnvironment.h"
#include "support/StreamingFixture.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/window/ProgramCommands.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vestra::test {
namespace {

class ProgramCommandsWindow : public StreamingFixture {
public:
    ProgramCommandsWindow()
    {
        t.SetProgramFolder(QStringLiteral(VESTRA_BINARY_DIR));  // the shipped help pages
        commands.AddFileItems(window.menuBar()->addMenu(QStringLiteral("&File")));
        commands.AddToolsItems(window.menuBar()->addMenu(QStringLiteral("T&ools")));
        commands.AddHelpMenu(window.menuBar());
        commands.AddMixerButtons(window.addToolBar(QStringLiteral("Toolbar")));
    }
    QAction* Item(const QString& caption)
    {
        // Searches only the items directly inside each menu-bar menu. A missing caption fails the
        // test and yields nullptr.
        for (QAction* menu : window.menuBar()->actions())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == caption) return item;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    QMainWindow window;
    FakeDesktop desktop;
    // Declared after window and desktop, so both are already built when commands takes their
    // addresses.
    ProgramCommands commands{&window, t, &desktop};
};

TEST_F(ProgramCommandsWindow, ItemsCarryTheirShortcuts)
{
    const struct {
        QString caption;
        QKeySequence shortcut;
    } items[] = {
        {"&Stand by", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"Lo&g program", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"&MT63", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"PS&K 31", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"Stream", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"&View Callbook", QKeySequence()},
        {"&Help", QKeySequence()},
        {"&About", QKeySequence()},
    };
    for (const auto& item : items) {
        if (QAction* action = Item(item.caption)) {
            EXPECT_EQ(action->shortcut(), item.shortcut);
        }
    }
}

TEST_F(ProgramCommandsWindow, StandByChecksMinimisesAndActivationResumes)
{
    window.show();
    // The receiver must be running for stand by to have something to stop.
    StartReceiving();
    Item(QStringLiteral("&Stand by"))->trigger();
    // The receiver stop and the closing of the lines complete only after delivery.
    Deliver();
    EXPECT_TRUE(commands.StandByAction()->isChecked());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(t.sound.ReceiveRunning);
    EXPECT_FALSE(lines.isOpen);

    // Called directly, as window activation would call it. It unchecks the item and reopens both
    // receiver and lines.
    commands.ResumeFromStandBy();
    Deliver();
    EXPECT_FALSE(commands.StandByAction()->isChecked());
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_TRUE(lines.isOpen);
}

TEST_F(ProgramCommandsWindow, CommandsReachTheDesktop)
{
    t.settings.LogProgram = QStringLiteral("logger --big");
    t.settings.MT63Program = QStringLiteral("mt63");
    desktop.windows << QStringLiteral("TApplication/VESTRA MT63 Terminal");
    // The mixer buttons are found by object name.
    window.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->click();
    window.findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
    Item(QStringLiteral("Lo&g program"))->trigger();
    Item(QStringLiteral("&Help"))->trigger();
    Item(QStringLiteral("&View Callbook"))->trigger();
    Item(QStringLiteral("&MT63"))->trigger();
    // Entries come in call order. The two mixer buttons start pavucontrol on tabs 4 and 3, and the
    // log program starts maximized with its arguments split off. Help and callbook pages open from
    // the program folder. MT63, already listed as a desktop window, is restored instead of started
    // again.
    EXPECT_EQ(desktop.log, (QStringList{"start pavucontrol [--tab=4]", "start pavucontrol [--tab=3]",
                                        "start logger [--big] max", "open " + t.ProgramFolder + "help/help.htm",
                                        "open " + t.ProgramFolder + "Databases/callbook.htm",
                                        "restore TApplication/VESTRA MT63 Terminal"}));
    // After these commands the program is standing by.
    EXPECT_TRUE(commands.StandingBy());
    EXPECT_TRUE(Messages().isEmpty());
}

// Every item of the "?" menu but "About" opens a page that is shipped
// beside the program, found from the program folder.
TEST_F(ProgramCommandsWindow, EveryHelpMenuItemOpensAShippedPage)
{
    QMenu* help = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("&?")) help = menu->menu();
    ASSERT_NE(help, nullptr);
    QStringList captions;
    for (QAction* item : help->actions()) {
        // Separators and About open no page, so they are skipped.
        if (item->isSeparator() || item->text() == QStringLiteral("&About")) continue;
        captions << item->text();
        desktop.log.clear();
        item->trigger();
        ASSERT_EQ(desktop.log.size(), 1) << item->text().toStdString();
        // The path is what follows "open ", so it can be checked on disk.
        const QString opened = desktop.log[0].mid(QStringLiteral("open ").size());
        EXPECT_TRUE(desktop.log[0].startsWith(QStringLiteral("open ") + t.ProgramFolder + QStringLiteral("help/")))
            << desktop.log[0].toStdString();
        EXPECT_TRUE(QFile::exists(opened)) << opened.toStdString();
    }
    EXPECT_EQ(captions,
              (QStringList{"&Help", "German language help", "Italian language help", "Spanish language help",
                           "French language help", "Czech language help", "Japanese language help",
                           "&Frequently Asked Questions (FAQ)", "Hellschreiber &Web site", "Author's Web site"}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST(AboutBoxTest, ShowsTheProductNameInBoldTwentyOnePixelArial)
{
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About VESTRA Feld Hell"));
    auto* name = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("VESTRA Hellschreiber"));
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->font().pixelSize(), 21);
    EXPECT_EQ(box.minimumSize(), box.maximumSize());  // fixed size
}

}  // namespace
}  // namespace vestra::test
