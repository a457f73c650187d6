#include "support/QApplicationEnvironment.h"
#include "support/WindowPorts.h"
#include "ui/controls/TransmitField.h"
#include "ui/dialogs/ActualFrequencyDialog.h"
#include "ui/dialogs/DefineButtonDialog.h"
#include "ui/dialogs/LoadFontDialog.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/dialogs/SlantDialog.h"
#include "ui/window/LogWindow.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// These tests hold at any scale factor; CTest also runs them on a wide screen
// scaled by 2 and by 1.5, where fonts and sizes round differently.

namespace vestra {
namespace {

// The children of `top` that its layouts squeezed below the size they need
// to be read, or pushed past their parent's edge, by object or class name.
std::string Squeezed(QWidget* top)
{
    std::string found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Parts of Qt's own compound controls (a spin box's edit line) are sized by them.
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (w->isWindow() || !w->isVisibleTo(top) || !w->parentWidget()->isVisibleTo(top)) continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QSize least = w->minimumSizeHint();
        if (w->minimumWidth() > 0) least.setWidth(w->minimumWidth());
        if (w->minimumHeight() > 0) least.setHeight(w->minimumHeight());
        if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
            found += name.toStdString() + " squeezed; ";
        if (!w->parentWidget()->rect().contains(w->geometry())) found += name.toStdString() + " outside; ";
    }
    return found;
}

// Shows a window at the size it asks for and checks that it fits the screen
// and that everything in it has room.
void ExpectFits(QWidget* window, const std::string& what)
{
    window->show();
    QApplication::processEvents();
    const QSize screen = window->screen()->availableGeometry().size();
    EXPECT_LE(window->minimumSizeHint().width(), screen.width()) << what;
    EXPECT_LE(window->minimumSizeHint().height(), screen.height()) << what;
    EXPECT_LE(window->width(), screen.width()) << what;
    EXPECT_LE(window->height(), screen.height()) << what;
    EXPECT_EQ(Squeezed(window), "") << what;
}

TEST(Scaling, EveryDialogFitsTheScreenAndItsContentsFitTheDialog)
{
    TFormSetup preferences;
    auto* pages = preferences.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        ExpectFits(&preferences, "preferences page " + pages->tabText(i).toStdString());
    }
    for (int size : {0, 11, 32}) {
        LoadFontDialog font({QStringLiteral("FELDNARR"), size, true});
        ExpectFits(&font, "font dialog at size " + std::to_string(size));
    }
    SlantDialog slant;
    ExpectFits(&slant, "slant dialog");
    TFormDefineButton defineButton;
    ExpectFits(&defineButton, "define-button dialog");
    ActualFrequencyDialog actualFrequency;
    ExpectFits(&actualFrequency, "actual-frequency dialog");
    QMessageBox message(QMessageBox::Warning, QStringLiteral("Snapshot"),
                        QStringLiteral("Cannot write the snapshot "
                                       "/home/operator/.local/share/vestra/Snapshots/2026-12-12_173005_feld.png: "
                                       "No space left on device. The picture is kept on screen."),
                        QMessageBox::Ok);
    ExpectFits(&message, "message box");
}

struct ScaledWindow : testing::Test, test::WindowPorts {
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        window = OpenWindow();
        capture.Deliver();
        window->setWindowState(Qt::WindowNoState);
        window->show();
        QApplication::processEvents();
    }
};

TEST_F(ScaledWindow, TheWindowAtItsDesignedSizeShowsTheWholeToolbar)
{
    auto* bar = window->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions())
        if (QWidget* w = bar->widgetForAction(action)) {
            EXPECT_TRUE(w->isVisible()) << action->text().toStdString();
        }
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible());
}

TEST_F(ScaledWindow, TheLogPanelAndTheSpecialCharacterMenuHaveRoom)
{
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->toolTip() == QStringLiteral("Open / close logbook window")) b->click();
    QApplication::processEvents();
    ASSERT_TRUE(window->FormLog()->isVisible());
    EXPECT_EQ(Squeezed(window->FormLog()), "");
    QMenu specials;
    window->findChild<TransmitField*>()->FillSpecialCharacterMenu(specials);
    ExpectFits(&specials, "special characters");
}

// Every clock text of the year, in English and in a language with longer
// names, stays whole inside its panel and off its neighbour.
TEST(ScaledStatusBar, TheClockFitsItsPanelOnEveryDay)
{
    for (QLocale::Language language : {QLocale::English, QLocale::French}) {
        test::WindowPorts ports;
        QLocale::setDefault(QLocale(language));
        auto window = std::make_unique<MainWindow>(
            ports.folder.path(),
            TerminalPorts{&ports.op, &ports.clock, nullptr, &ports.capture, &ports.playback, nullptr});
        window->setWindowState(Qt::WindowNoState);
        window->show();
        const auto& panels = window->StatusPanels();
        for (int day = 0; day < 365; ++day) {
            ports.clock.now = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(23, 58, 58), Qt::UTC);
            window->Core().RefreshStatus();
            QLabel* clock = panels[3];
            const int needed = clock->fontMetrics().horizontalAdvance(clock->text());
            if (needed > clock->contentsRect().width() || clock->geometry().right() >= panels[4]->geometry().left()) {
                ADD_FAILURE() << clock->text().toStdString() << " needs " << needed << " px, has "
                              << clock->contentsRect().width();
                break;
            }
        }
    }
    QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace vestra
