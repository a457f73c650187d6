/*
 * Tests how macro tokens expand and what they change in the terminal. A `$` token can become
 * settings or QSO text, switch the mode, change transmitter state or set the playback volume. A
 * chain of tokens that leads back to itself is cut off at the looping reference, and the operator
 * is warned when such a button is defined. The fixture fixes the call, the button texts, the QSO
 * fields and the locale, so every expected string is exact.
 */
#include "support/Fakes.h"

#include "core/terminal/Terminal.h"
#include "core/tx/ButtonDefinition.h"
#include "core/tx/Macros.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace vestra {
namespace {

// Keeps every volume it is handed, in order, so a test can compare the whole sequence of calls.
class RecordingVolume : public PlaybackVolume {
public:
    void SetPlaybackVolume(uint32_t volume) override { volumes.push_back(volume); }
    std::vector<uint32_t> volumes;
};

class MacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed default locale makes the time and date tokens format the same way on every
        // machine; TearDown sets the C locale back so later tests are not affected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t.settings.CallSign = "DL1ABC";
        t.settings.ButtonText[0] = "FIRST";
        t.settings.ButtonText[11] = "LAST $QRZ";
        t.qso.OtherCall = "F5XYZ";
        t.qso.OtherName = "Jean";
        t.qso.OtherQth = "Lyon";
        t.qso.RstReceived = "599";
        t.qso.RstSent = "579";
        // Routes the volume tokens to the recorder.
        t.transmitter.chain.playbackVolume = &volume;
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    test::FakeClock clock;  // 12 December 2026, 17:30:05 UTC
    test::FakeView view;
    RecordingVolume volume;
    // Built with no operator, so nothing here depends on warning messages.
    Terminal t{{nullptr, &clock, &view}};
};

TEST_F(MacroTest, TextTokensAreReplaced)
{
    // BUTTONn reads ButtonText[n-1] and puts a space in front; BUTTON13 is past the twelve buttons
    // and comes back unchanged. Unknown and lower-case tokens come back with their `$`. C gives
    // that character code, while C0, C256 and a bare C give a space.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"CQ", "CQ CQ CQ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ PSE KKK"},
        {"QRZ", "DL1ABC"},
        {"TIME", "17:30:05"},
        {"UTC", "17:30:05"},
        {"DATEUTC", "12/12/2026"},
        {"DATE", "12/12/2026"},
        {"TUNE", "||||||||||||||||"},
        {"BUTTON1", " FIRST"},
        {"BUTTON12", " LAST $QRZ"},
        {"BUTTON13", "$BUTTON13"},
        {"OTHER", "F5XYZ"},
        {"OTHERNAME", "Jean"},
        {"OTHERQTH", "Lyon"},
        {"OTHERRST", "599"},
        {"RST", "579"},
        {"C65", "A"},
        {"C255", "\xFF"},
        {"C0", " "},
        {"C256", " "},
        {"C", " "},
        {"CALL", " "},
        {"qrz", "$qrz"},
        {"QRZX", "$QRZX"},
        {"", "$"},
    };
    for (const auto& [token, replacement] : cases)
        EXPECT_EQ(ExpandMacroToken(t, token), replacement) << token.constData();
}

TEST_F(MacroTest, ModeTokensSwitchAndSendNothing)
{
    // Indexed by mode number; the null entry skips the one mode with no token of its own.
    const char* tokens[] = {"FELD", "PSK105", "PSK245", "FSK105", "FSK245", "DUPLO", "CMT", "CW", nullptr, "HELL80"};
    for (int mode = ModeHell80; mode >= ModeFeld; --mode) {
        if (!tokens[mode]) continue;
        EXPECT_EQ(ExpandMacroToken(t, tokens[mode]), "");
        EXPECT_EQ(t.modes.OperatingMode, mode);
        EXPECT_EQ(CurrentModeToken(mode), QByteArray("$") + tokens[mode]);
    }
    EXPECT_EQ(CurrentModeToken(ModeMsDuplo), "");
}

TEST_F(MacroTest, IdentificationAndTestSignalReturnToTheCurrentMode)
{
    t.modes.SwitchMode(ModePsk245);
    // CWID switches to CW, sends the call, then queues the token of the mode it started in.
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ $PSK245");
    // IMD sends 22 spaces in PSK105 before returning to the current mode.
    EXPECT_EQ(ExpandMacroToken(t, "IMD"), " $PSK105" + QByteArray(22, ' ') + "$PSK245");
    t.modes.SwitchMode(ModeHell80);
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ $HELL80");
    t.modes.SelectMeteorScatter(MsSpeed::X10);
    // Under meteor scatter the current mode has no token, so CWID does not switch back.
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ ");
}

TEST_F(MacroTest, StateTokensChangeTheTerminal)
{
    // Counted from the current total, so each of the three state tokens must refresh the status
    // exactly once.
    const int refreshes = view.statusChanges;
    EXPECT_EQ(ExpandMacroToken(t, "DXON"), "");
    EXPECT_TRUE(t.transmitter.DxMode);
    EXPECT_EQ(ExpandMacroToken(t, "DXOFF"), "");
    EXPECT_FALSE(t.transmitter.DxMode);
    EXPECT_EQ(ExpandMacroToken(t, "NOQSO"), "");
    EXPECT_EQ(t.qso.OtherCall, "");
    EXPECT_EQ(view.statusChanges, refreshes + 3);
}

TEST_F(MacroTest, VolumeTokensDriveThePlaybackDeviceOnlyWhileTransmitting)
{
    // While nothing is transmitting, a volume token does not reach the device.
    EXPECT_EQ(ExpandMacroToken(t, "P128"), "");
    EXPECT_TRUE(volume.volumes.empty());
    t.sound.TransmitRunning = true;
    for (const char* token : {"P128", "P300", "PSK31", "P-5"}) EXPECT_EQ(ExpandMacroToken(t, token), "");
    // 128 lands as 0x8000 in both 16-bit halves, 300 saturates to all ones, and a non-number or a
    // negative value gives 0.
    EXPECT_EQ(volume.volumes, (std::vector<uint32_t>{0x80008000u, 0xFFFFFFFFu, 0u, 0u}));
}

}  // namespace
}  // namespace vestra

namespace vestra {
namespace {

// All the text a transmission sends, taken character by character as the
// device would ask for it; stops after `limit` characters.
QByteArray SentText(Terminal& t, int limit = 5000)
{
    QByteArray sent;
    for (int n = 0; n < limit; ++n) {
        // A result of 0 marks the end of the transmission; the limit ends a transmission that
        // never runs out.
        const int c = t.transmitter.NextTransmitChar();
        if (c == 0) break;
        sent += static_cast<char>(c);
    }
    return sent;
}

// A token whose text leads back to itself would repeat (and grow the
// buffer) for ever: the looping reference is left out, the rest is sent.
TEST(SelfReferringMacros, EndAndSendTheRestOnce)
{
    const struct {
        const char* name;
        const char* cq;
        const char* call;
        const char* button1;
        const char* button2;
        bool forceUpper;
        QByteArray queued;
        QByteArray sent;
    } cases[] = {
        {"CqRefersToItself", "CQ DE T3ST $CQ", "T3ST", "", "", true, "$CQ", "CQ DE T3ST "},
        {"ButtonRefersToItself", "", "T3ST", "HELLO $BUTTON1", "", true, "$BUTTON1", " HELLO "},
        {"CallSignGrowsTheBuffer", "", "CW$QRZ $FELD", "", "", true, "$QRZ", "CW "},
        {"LowerCaseBecomesAToken", "", "cw$qrz", "", "", true, "$QRZ", "CW"},
        {"ThroughAnotherToken", "", "T3ST", "A $BUTTON2", "B $BUTTON1", true, "$BUTTON1", " A "},
        {"ThroughCwIdentification", "", "T3ST $CWID", "", "", true, "$QRZ", "T3ST "},
        {"OrdinaryChainsStayWhole", "CQ DE $QRZ", "T3ST", "$CQ K", "", true, "$BUTTON1", " CQ DE T3ST K"},
    };
    for (const auto& c : cases) {
        Terminal t;
        t.settings.CQString = c.cq;
        t.settings.CallSign = c.call;
        t.settings.ButtonText[0] = c.button1;
        t.settings.ButtonText[1] = c.button2;
        t.settings.ForceUppercase = c.forceUpper;
        t.settings.MinBuffer = 0;
        // The trailing space lets the last token end, and it also appears at the end of the
        // expected text.
        t.transmitter.SetTransmitBuffer(c.queued + ' ');
        EXPECT_EQ(SentText(t), c.sent + ' ') << c.name;
        // An empty buffer shows the loop was cut off, not just stopped by the limit.
        EXPECT_TRUE(t.transmitter.TransmitBuffer.isEmpty()) << c.name;
    }
}

TEST(SelfReferringMacros, AreNamedWhereTheyAreDefined)
{
    test::FakeOperator op;
    Terminal t{{&op}};
    t.settings.CallSign = "T3ST";
    ApplyButtonDefinition(t, 3, "HELLO $BUTTON3", "HI");
    ASSERT_EQ(op.messages.size(), 1u);
    // The warning starts with the looping token.
    EXPECT_TRUE(op.messages[0].text.startsWith("$BUTTON3 refers to itself")) << op.messages[0].text.toStdString();
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Warning);

    op.messages.clear();
    ApplyButtonDefinition(t, 3, "HELLO $QRZ", "HI");
    EXPECT_TRUE(op.messages.empty());

    t.settings.CQString = "CQ $BUTTON4";
    t.settings.ButtonText[3] = "$CQ";
    // Both members of the CQ and BUTTON4 cycle are reported, each once; ButtonText[3] is BUTTON4.
    EXPECT_EQ(SelfReferringTokens(t.settings), (QList<QByteArray>{"CQ", "BUTTON4"}));
}

}  // namespace
}  // namespace vestra
