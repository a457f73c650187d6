/*
 * Checks the status model that RefreshStatus builds from the terminal's sound, mode and QSO state:
 * the five panel texts, which buttons are enabled and which mode is checked. The fixture gives the
 * terminal a fake clock and a fake view, with no operator. Each test sets state fields on the
 * terminal directly, calls RefreshStatus, and then reads the result through Status().
 */
#include "core/terminal/Terminal.h"
#include "support/Fakes.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace vestra {
namespace {

struct StatusFixture : testing::Test {
    test::FakeClock clock;
    test::FakeView view;
    Terminal terminal{TerminalPorts{nullptr, &clock, &view}};
    // The C locale is set before each test so the day and month names in the clock panel do not
    // follow the machine's language.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(StatusFixture, PanelsOfAFirstStart)
{
    terminal.RefreshStatus();
    const StatusModel& s = terminal.Status();
    // A terminal with nothing running shows Paused, Feld Hell and the FELDNARR font; the date and
    // time text comes from the fake clock.
    EXPECT_EQ(s.panels[0], QStringLiteral("Paused"));
    EXPECT_EQ(s.panels[1], QStringLiteral("Mode: Feld Hell"));
    EXPECT_EQ(s.panels[2], QStringLiteral("Font: FELDNARR"));
    EXPECT_EQ(s.panels[3], QStringLiteral("Sat 12 Dec - 17:30:05 UTC"));
    EXPECT_EQ(s.panels[4], QStringLiteral("Not in QSO"));
    // A single refresh notifies the view exactly once.
    EXPECT_EQ(view.statusChanges, 1);
}

TEST_F(StatusFixture, TransmitPanelCountsDownTheLastBuffers)
{
    terminal.sound.TransmitRunning = true;
    const struct {
        int queued;
        const char* panel;
    } cases[] = {{4, "TX"}, {5, "To go: 5"}, {3, "To go: 3"}, {0, "To go: 0"}};
    for (const auto& c : cases) {
        // Only the queue size changes from case to case. Transmit stays running, so the stop
        // button is expected to stay enabled in all four cases, including the one showing TX.
        terminal.sound.PlaybackBuffersQueued = c.queued;
        terminal.RefreshStatus();
        EXPECT_EQ(terminal.Status().panels[0], QString::fromLatin1(c.panel));
        EXPECT_TRUE(terminal.Status().transmitStopEnabled);
    }
    terminal.sound.ReceiveRunning = true;  // satellite mode: the receiver state wins
    terminal.RefreshStatus();
    EXPECT_EQ(terminal.Status().panels[0], QStringLiteral("RX"));
}

TEST_F(StatusFixture, ModePanelAndButtonsFollowTheModeTable)
{
    // MS speed X5 turns the Feld panel into MS Feld Hell while Eighth leaves plain Feld Hell.
    // checkedMode is expected to be -1 for MS-Duplo and the mode constant itself for Hell 80.
    const struct {
        int mode;
        MsSpeed speed;
        const char* panel;
        bool agc, dx;
        int checked;
    } cases[] = {
        {ModeFeld, MsSpeed::X5, "Mode: MS Feld Hell", true, true, 0},
        {ModeFeld, MsSpeed::Eighth, "Mode: Feld Hell", true, true, 0},
        {ModePsk245, MsSpeed::X9, "Mode: PSK Hell 245 baud", false, true, 2},
        {ModeCw, MsSpeed::Disabled, "Mode: CW", false, false, 7},
        {ModeMsDuplo, MsSpeed::X10, "Mode: MS-Duplo", true, true, -1},
        {ModeHell80, MsSpeed::Disabled, "Mode: Hell 80", false, true, ModeHell80},
    };
    for (const auto& c : cases) {
        // Both fields are set in every round, so no case inherits the previous case's speed.
        terminal.modes.OperatingMode = c.mode;
        terminal.modes.MeteorScatter = c.speed;
        terminal.RefreshStatus();
        const StatusModel& s = terminal.Status();
        EXPECT_EQ(s.panels[1], QString::fromLatin1(c.panel));
        EXPECT_EQ(s.agcEnabled, c.agc) << c.panel;
        EXPECT_EQ(s.doubleEnabled, c.dx) << c.panel;
        EXPECT_EQ(s.checkedMode, c.checked) << c.panel;
    }
}

TEST_F(StatusFixture, QsoPanelNamesTheOtherStation)
{
    terminal.qso.OtherCall = QStringLiteral("DL1ABC");
    terminal.qso.OtherName = QStringLiteral("Hans");
    terminal.RefreshStatus();
    // The call and the name follow the prefix, separated by one space.
    EXPECT_EQ(terminal.Status().panels[4], QStringLiteral("In QSO with: DL1ABC Hans"));
}

}  // namespace
}  // namespace vestra
