/*
 * Tests ReadPreferences, ReadPreferenceChoices and ApplyPreferences on the preferences fixture's
 * terminal, whose operator, view, sound devices and serial lines are fakes. ReadPreferences turns
 * settings into the dialog's values, numbers as text and the two waterfall flags as one item.
 * ApplyPreferences first checks every integer box and, on the first bad one, shows one message and
 * changes nothing; otherwise it stores and clamps the values, reopens the PTT line, applies the
 * slant again, tunes to the typed frequency and updates the status before laying out the macro
 * buttons. The tests see these side effects through the line log, the operator's messages and the
 * view's counters.
 */
#include "support/PreferencesFixture.h"

#include <cstdlib>

namespace vestra {
namespace {

using test::EveryControlChanged;
using test::PreferencesFixture;

TEST_F(PreferencesFixture, DialogIsFilledFromTheSettings)
{
    const PreferencesValues v = ReadPreferences(t);
    EXPECT_EQ(v.callSign, QStringLiteral("<NOCALL>"));
    EXPECT_EQ(v.waterfall, 0);
    EXPECT_EQ(v.idleCharacter, QStringLiteral("95"));
    EXPECT_EQ(v.centerFreq, QStringLiteral("1300"));
    EXPECT_EQ(v.cwSpeedWpm, QStringLiteral("22"));
    EXPECT_EQ(v.pttPort, 1);
    EXPECT_EQ(v.pskSmooth, 10);
    EXPECT_EQ(v.mixerProgram, QStringLiteral("SNDVOL32"));

    const PreferencesChoices c = ReadPreferenceChoices(t);
    EXPECT_EQ(c.captureDevices, QStringList({QStringLiteral("Line in"), QStringLiteral("USB in")}));
    EXPECT_EQ(c.playbackDevices, QStringList({QStringLiteral("Speakers"), QStringLiteral("USB out")}));
    EXPECT_EQ(c.comDevices[0], QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(c.comDevices[3], QStringLiteral("/dev/ttyS3"));
    // A COM2 entry in the program folder, here a link to /dev/null, replaces the second device,
    // which is otherwise /dev/ttyS1.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), t.ProgramFolder + QStringLiteral("COM2")));
    EXPECT_EQ(ReadPreferenceChoices(t).comDevices[1], t.ProgramFolder + QStringLiteral("COM2"));
}

TEST_F(PreferencesFixture, WaterfallItemSetsBothFlagsAndReadsBack)
{
    const struct {
        int item;
        bool enabled, log;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        PreferencesValues v = ReadPreferences(t);
        v.waterfall = c.item;
        ASSERT_TRUE(ApplyPreferences(t, v));
        EXPECT_EQ(t.settings.FFTEnabled, c.enabled) << c.item;
        EXPECT_EQ(t.settings.FFTLog, c.log) << c.item;
        EXPECT_EQ(ReadPreferences(t).waterfall, c.item);
    }
    // Disabled wins over the log flag whatever it was.
    t.settings.FFTEnabled = false;
    t.settings.FFTLog = true;
    EXPECT_EQ(ReadPreferences(t).waterfall, 2);
}

TEST_F(PreferencesFixture, OkWithoutChangesReopensPttReappliesSlantAndRetunesOnly)
{
    // Slant factor 3 with its counter advanced to 2, so the reset by Apply can be seen.
    t.settings.SlantCorrection = 3;
    t.receiver.ApplySlantSetting();
    t.receiver.slant.Counter = 2;
    // The frequency box holds 1500 that has not been applied yet; Apply must tune to it.
    t.modes.EditFreq = QStringLiteral("1500");  // typed, not yet applied
    const int statusBefore = view.statusChanges;

    ASSERT_TRUE(ApplyPreferences(t, ReadPreferences(t)));

    // Even with nothing changed, the PTT port is closed, reopened on its device and set with both
    // lines at 0.
    EXPECT_EQ(lines.log,
              QStringList({QStringLiteral("close"), QStringLiteral("open /dev/ttyS0"), QStringLiteral("lines 0 0")}));
    EXPECT_EQ(t.receiver.slant.Counter, 0);
    EXPECT_TRUE(t.receiver.slant.Active);
    // The typed frequency is now the setting.
    EXPECT_EQ(t.settings.Frequency, 1500.0f);
    EXPECT_EQ(view.layouts, 1);
    EXPECT_EQ(view.statusChanges, statusBefore + 1);
    // No filter reloaded (it would report the missing files), receiver untouched.
    EXPECT_TRUE(op.messages.empty());
    EXPECT_TRUE(t.sound.ReceiveRunning);
    EXPECT_EQ(capture.resets, 0);
}

TEST_F(PreferencesFixture, EveryValueReachesItsSetting)
{
    const PreferencesValues changed = EveryControlChanged();
    ASSERT_TRUE(ApplyPreferences(t, changed));

    EXPECT_EQ(ReadPreferences(t), changed);
    // Port 2 opens comDevices[1], /dev/ttyS1.
    EXPECT_EQ(t.ptt.PttPort, 2);
    EXPECT_EQ(lines.log.mid(0, 2), QStringList({QStringLiteral("close"), QStringLiteral("open /dev/ttyS1")}));
    // The new computer speed reloads every mixer's filter (missing here).
    ASSERT_EQ(op.messages.size(), 7u);
    EXPECT_TRUE(op.messages[0].text.contains(QStringLiteral("pentium200.fir")));
}

TEST_F(PreferencesFixture, KeyingComesFirstAndTheButtonsAfterTheStatus)
{
    struct OrderView : test::LayoutCountingView {
        void StatusChanged() override { events << QStringLiteral("status"); }
        void LayoutMacroButtons() override { events << QStringLiteral("layout"); }
        QStringList events;
    } order;
    // A terminal with its own view, so the order of status and layout calls is recorded from this
    // Apply alone.
    Terminal terminal{TerminalPorts{&op, &clock, &order, &capture, &playback, &lines}};
    terminal.SetProgramFolder(dir.path());
    // Every port open now fails, so the new PTT port reports an error.
    lines.refuseOpen = true;
    PreferencesValues v = ReadPreferences(terminal);
    v.pttPort = 2;
    v.computerSpeed = 1;
    ASSERT_TRUE(ApplyPreferences(terminal, v));
    // Eight messages: the failed COM2 open first, then the seven filter loads, which shows keying
    // is set up before the filters.
    ASSERT_EQ(op.messages.size(), 8u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Cannot open COM2"));
    EXPECT_TRUE(op.messages[1].text.startsWith(QStringLiteral("Cannot load the filter")));
    EXPECT_EQ(order.events, QStringList({QStringLiteral("status"), QStringLiteral("layout")}));
}

TEST_F(PreferencesFixture, ChangingOneSoundCardStopsTheReceiverForGood)
{
    const struct {
        int in, out;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        // Both cards start at 0 with receiving running, so each case changes exactly one card.
        t.settings.InSoundCard = t.settings.OutSoundCard = 0;
        t.sound.StartReceive();
        Deliver();
        ASSERT_TRUE(t.sound.ReceiveRunning);
        PreferencesValues v = ReadPreferences(t);
        v.inSoundCard = c.in;
        v.outSoundCard = c.out;
        ASSERT_TRUE(ApplyPreferences(t, v));
        Deliver();
        // Changing either card stops receiving and closes capture, and the status shows "Paused":
        // the receiver is not started again.
        EXPECT_FALSE(t.sound.ReceiveRunning);
        EXPECT_FALSE(capture.open);
        EXPECT_EQ(t.settings.InSoundCard, c.in);
        EXPECT_EQ(t.settings.OutSoundCard, c.out);
        EXPECT_EQ(t.Status().panels[0], QStringLiteral("Paused"));
    }
}

TEST_F(PreferencesFixture, UnlistedSoundCardIsStoredAsDefaultDevice)
{
    t.settings.InSoundCard = 5;
    PreferencesValues v = ReadPreferences(t);
    // -1 is stored as given.
    v.inSoundCard = -1;  // the list had no item 5
    ASSERT_TRUE(ApplyPreferences(t, v));
    EXPECT_EQ(t.settings.InSoundCard, -1);
}

TEST_F(PreferencesFixture, BadIntegerBoxIsReportedAndNothingChanges)
{
    const struct {
        // A pointer to member picks which box a case spoils; all other boxes come from
        // EveryControlChanged, so only that box is bad.
        QString PreferencesValues::*box;
        const char* text;
    } cases[] = {
        {&PreferencesValues::minBuffer, "4 "},      {&PreferencesValues::centerFreq, "1300.5"},
        {&PreferencesValues::cwSpeedWpm, "12a"},    {&PreferencesValues::idleCharacter, ""},
        {&PreferencesValues::slantCorrection, "-"}, {&PreferencesValues::lineWrapping, "99999999999"},
    };
    const PreferencesValues before = ReadPreferences(t);
    for (const auto& c : cases) {
        op.messages.clear();
        PreferencesValues v = EveryControlChanged();
        v.*c.box = QString::fromLatin1(c.text);
        EXPECT_FALSE(ApplyPreferences(t, v));
        ASSERT_EQ(op.messages.size(), 1u);
        EXPECT_EQ(op.messages[0].text, QStringLiteral("'%1' is not a valid integer value").arg(c.text));
        EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(ReadPreferences(t), before) << c.text;
    }
    // Nothing was applied: no port was reopened, PTT stays on port 1, no layout ran and the
    // receiver still runs.
    EXPECT_TRUE(lines.log.isEmpty());
    EXPECT_EQ(t.ptt.PttPort, 1);
    EXPECT_EQ(view.layouts, 0);
    EXPECT_TRUE(t.sound.ReceiveRunning);
}

// The slant box takes any integer; the factor is held within the slant
// dialog's range (the most negative int once hung the receiver).
TEST_F(PreferencesFixture, SlantFactorIsHeldWithinTheDialogRange)
{
    const struct {
        const char* text;
        int factor;
    } cases[] = {{"-2147483648", -5000}, {"-5001", -5000}, {"4999", 4999}, {"$7FFFFFFF", 5000}};
    for (const auto& c : cases) {
        PreferencesValues v = ReadPreferences(t);
        v.slantCorrection = QString::fromLatin1(c.text);
        ASSERT_TRUE(ApplyPreferences(t, v)) << c.text;
        EXPECT_EQ(t.settings.SlantCorrection, c.factor) << c.text;
        // The interval follows the absolute value of the held factor, not of the typed one.
        EXPECT_EQ(t.receiver.slant.Interval, std::abs(c.factor)) << c.text;
    }
}

TEST_F(PreferencesFixture, StationBoxesOutsideWhatTheProgramsTakeAreReported)
{
    const struct {
        QString PreferencesValues::*box;
        const char* text;
        const char* message;
    } cases[] = {
        {&PreferencesValues::hamlibModel, "0", "'0' is out of range: at least 1"},
        {&PreferencesValues::hamlibSpeed, "-9600", "'-9600' is out of range: at least 0"},
        {&PreferencesValues::udpAdifPort, "0", "'0' is out of range: 1 to 65535"},
        {&PreferencesValues::wsjtxLogPort, "65536", "'65536' is out of range: 1 to 65535"},
        {&PreferencesValues::udpAdifPort, "port", "'port' is not a valid integer value"},
    };
    const PreferencesValues before = ReadPreferences(t);
    for (const auto& c : cases) {
        op.messages.clear();
        PreferencesValues v = EveryControlChanged();
        v.*c.box = QString::fromLatin1(c.text);
        EXPECT_FALSE(ApplyPreferences(t, v)) << c.text;
        ASSERT_EQ(op.messages.size(), 1u);
        EXPECT_EQ(op.messages[0].text, c.message);
        EXPECT_EQ(ReadPreferences(t), before) << c.text;
    }
}

TEST_F(PreferencesFixture, FirstBadBoxInApplyOrderIsNamed)
{
    PreferencesValues v = ReadPreferences(t);
    v.lineWrapping = QStringLiteral("x");
    v.cwSpeedWpm = QStringLiteral("12a");
    // Both boxes are bad, but the CW speed box comes first in apply order, so it is the one named.
    EXPECT_EQ(FirstInvalidInteger(v), IntegerBox::CWSpeedWPM);
    ApplyPreferences(t, v);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("'12a' is not a valid integer value"));
}

TEST_F(PreferencesFixture, CwSpeedIsBroughtIntoRange)
{
    const struct {
        const char* box;
        int wpm;
    } cases[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"200", 200}, {"201", 200}, {"2147483647", 200}};
    for (const auto& c : cases) {
        PreferencesValues v = ReadPreferences(t);
        v.cwSpeedWpm = QString::fromLatin1(c.box);
        ASSERT_TRUE(ApplyPreferences(t, v));
        EXPECT_EQ(t.settings.CWSpeedWPM, c.wpm) << c.box;
    }
}

TEST_F(PreferencesFixture, SelfReferringCqTextIsFlagged)
{
    PreferencesValues v = ReadPreferences(t);
    // A CQ text containing $CQ refers to itself; Apply still succeeds but shows one warning
    // captioned "Macros".
    v.cqString = QStringLiteral("CQ DE T3ST $CQ");
    op.messages.clear();
    ASSERT_TRUE(ApplyPreferences(t, v));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_TRUE(op.messages[0].text.startsWith("$CQ refers to itself")) << op.messages[0].text.toStdString();
    EXPECT_EQ(op.messages[0].caption, "Macros");
}

TEST(StrictInteger, AcceptsWholeNumbersOnly)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"  12", 12},
        {"-5", -5},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"12a", {}},
        {"", {}},
        {"12 ", {}},
        {"1.5", {}},
        {"2147483648", {}},
        {"-", {}},
        {"$", {}},
        {"1e3", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StrictInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

}  // namespace
}  // namespace vestra
