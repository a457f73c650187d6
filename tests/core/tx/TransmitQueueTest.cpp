/*
 * Drives a Terminal's transmitter with scripted key presses and NextTransmitChar pulls, then
 * checks what leaves the transmit queue and what stays in TransmitBuffer. Settings, QSO data and
 * sound flags are set on the Terminal first, and the expected output depends on them. These
 * include call sign, the other station's call and name, the idle character, upper-casing and pause
 * mode. The tests cover macro expansion, word holding, the pause marker, slow-typing columns, and
 * the pending receive/transmit switch. They also cover file sending and the modulated lengths from
 * ProduceTransmitBuffer.
 */
#include "support/Fakes.h"

#include "core/terminal/Terminal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace vestra {
namespace {

// A script of operator and sound-card events: "<" takes the next character
// (as FillPlaybackBuffer does), "\r" is Enter, any other character is typed.
// The characters taken are collected, "~" standing for "nothing to send".
struct QueueCase {
    const char* name;
    // This is the starting content of TransmitBuffer, set after setup runs.
    const char* buffer;
    const char* script;
    // This is the expected output of the script's '<' events, one character per event.
    const char* sent;
    // This is what TransmitBuffer must hold once the script has run.
    const char* left;
    void (*setup)(Terminal&) = nullptr;
};

std::string Play(Terminal& t, const std::string& script)
{
    std::string sent;
    for (char event : script) {
        // Every event other than '<', including '\r' and spaces, goes to TypeTransmitKey as a key
        // press.
        if (event != '<') {
            t.transmitter.TypeTransmitKey(event);
            continue;
        }
        const int c = t.transmitter.NextTransmitChar();
        // A return of 0 means nothing to send and is recorded as '~'.
        sent += c == 0 ? '~' : static_cast<char>(c);
    }
    return sent;
}

TEST(TransmitQueue, NextTransmitCharHoldsWordsSendsIdleAndExpandsMacros)
{
    // In the first case, H goes out at once and the held rest of the word gives '_' twice. The
    // typed space then releases ELLO and the space itself, and the last pull finds nothing (~).
    const std::vector<QueueCase> cases = {
        {"word longer than MinBuffer", "HELLO", "<<< <<<<<<", "H__ELLO ~", ""},
        {"short word held until a space", "CQ", "<<< <<<<", "___CQ ~", ""},
        {"first space on an empty buffer is swallowed", "", " <", "~", ""},
        {"Enter on an empty buffer", "", "\r<", "~", ""},
        {"CW idles with a space", "AB", "<<", "  ", "AB", [](Terminal& t) { t.modes.OperatingMode = ModeCw; }},
        {"idle character from the settings", "AB", "<", "#", "AB",
         [](Terminal& t) { t.settings.IdleCharacter = 256 + '#'; }},
        {"idle code 0 keeps the transmission going with spaces", "AB", "<<", "  ", "AB",
         [](Terminal& t) { t.settings.IdleCharacter = 256; }},
        {"token delimited by the next token", "$QRZ$OTHER X", "<<<<<<<<<<<<<", "DL1ABCF5XYZ _", "X"},
        {"two dollars send one", "$$ A ", "<<<<", "$ A ", ""},
        {"unknown token goes out literally", "$FOO X ", "<<<<<<<<", "$FOO X ~", ""},
        {"lower-case token is literal without upper-casing", "$qrz X ", "<<<<<<<", "$qrz X ", "",
         [](Terminal& t) { t.settings.ForceUppercase = false; }},
        {"upper-casing makes the token", "$qrz", "", "", "$QRZ"},
        {"undelimited token waits for its space", "$OTHERNAME", "<< <<<<<<", "__JOHN ~", ""},
        {"empty replacement hands over to the next token", "$FELD$QRZ X ", "<<<<<<<<<", "DL1ABC X ", ""},
        {"empty QSO data sends the delimiter", "$OTHERQTH X ", "<<<", " X ", ""},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t;
        // These values feed the tokens. In '$QRZ$OTHER X', DL1ABC and F5XYZ go out, then the
        // delimiting space. The undelimited X is held with '_' and stays in the buffer, giving 6 +
        // 5 + 1 + 1 = 13 pulls.
        t.settings.CallSign = "DL1ABC";
        t.qso.OtherCall = "F5XYZ";
        t.qso.OtherName = "John";
        if (c.setup) c.setup(t);
        t.transmitter.SetTransmitBuffer(c.buffer);
        EXPECT_EQ(Play(t, c.script), c.sent);
        EXPECT_EQ(t.transmitter.TransmitBuffer.toStdString(), c.left);
    }
}

TEST(TransmitQueue, ExpansionLeavesTheRestForLater)
{
    Terminal t;
    t.settings.CallSign = "DL1ABC";
    t.transmitter.SetTransmitBuffer("$QRZ$OTHER X");
    // Only the first character is taken. The rest of DL1ABC stays in front of the still unexpanded
    // $OTHER.
    EXPECT_EQ(t.transmitter.NextTransmitChar(), 'D');
    EXPECT_EQ(t.transmitter.TransmitBuffer, "L1ABC$OTHER X");
    // After expansion, the caret follows the buffer's end.
    EXPECT_EQ(t.transmitter.TransmitCaret, t.transmitter.TransmitBuffer.size());

    t.transmitter.SetTransmitBuffer("$$GARBAGE A");
    EXPECT_EQ(t.transmitter.NextTransmitChar(), '$');
    EXPECT_EQ(t.transmitter.TransmitBuffer, " A");
}

TEST(TransmitQueue, UpperCaseTurnedOnMidQueueReachesTheRest)
{
    Terminal t;
    t.settings.ForceUppercase = false;
    t.transmitter.SetTransmitBuffer("ab cd ");
    EXPECT_EQ(t.transmitter.NextTransmitChar(), 'a');
    // The setting change reaches the text still queued: the next pull returns 'b' as typed, and
    // what remains is upper-cased.
    t.settings.ForceUppercase = true;  // from the preferences, while sending
    EXPECT_EQ(t.transmitter.NextTransmitChar(), 'b');
    EXPECT_EQ(t.transmitter.TransmitBuffer, " CD ");
    EXPECT_EQ(t.transmitter.NextTransmitChar(), ' ');
    EXPECT_EQ(t.transmitter.TransmitBuffer, "CD ");
}

TEST(TransmitQueue, SlowTypingColumnOnlyForShortHandTypedText)
{
    Terminal t;
    // Text typed while transmission runs counts as hand-typed.
    t.sound.TransmitRunning = true;
    for (char k : std::string("HI THERE")) t.transmitter.TypeTransmitKey(k);
    t.transmitter.NextTransmitChar();
    EXPECT_TRUE(t.transmitter.SlowTypeColumn);

    t.transmitter.SetTransmitBuffer("A LONG LINE OF TEXT");  // 15 characters or more
    t.transmitter.NextTransmitChar();
    EXPECT_FALSE(t.transmitter.SlowTypeColumn);

    t.transmitter.SetTransmitBuffer("HI ");
    char enter = 13;
    // After Enter in the edit box, the short 'HI ' no longer gets the slow column.
    t.transmitter.EditHellKeyPress(enter);
    t.transmitter.NextTransmitChar();
    EXPECT_FALSE(t.transmitter.SlowTypeColumn);

    // With bulk sending off and the SlowType setting off, the column stays normal.
    t.transmitter.BulkSend = false;
    t.settings.SlowType = false;
    t.transmitter.NextTransmitChar();
    EXPECT_FALSE(t.transmitter.SlowTypeColumn);
}

TEST(TransmitQueue, TypedSpaceStartsTransmissionThroughTheTurnaround)
{
    struct Case {
        const char* name;
        const char* typed;
        bool receiving;
        bool satellite;
        bool pending;
    };
    // pending is whether SwitchPending is set after typing. It stays false in satellite mode even
    // while the receiver runs.
    const std::vector<Case> cases = {
        {"word then space while receiving", "CQ ", true, false, true},
        {"satellite mode starts without stopping the receiver", "CQ ", true, true, false},
        {"no space yet", "CQ", true, false, false},
        {"space on an empty buffer", " ", true, false, false},
        {"Enter on an empty buffer", "\r", true, false, false},
        {"pause marker holds a typed word", "*CQ ", true, false, false},
        {"Enter lifts the pause marker", "*CQ\r", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t;
        t.sound.ReceiveRunning = c.receiving;
        t.modes.SatelliteMode = c.satellite;
        Play(t, c.typed);
        EXPECT_EQ(t.sound.SwitchPending, c.pending);
    }
}

TEST(TransmitQueue, PauseModeCycle)
{
    test::FakeView view;
    // The FakeView in the third slot counts bufferChanges, which is checked at the end.
    Terminal t({nullptr, nullptr, &view});
    t.settings.PauseMode = true;
    t.sound.TransmitRunning = true;
    t.transmitter.BulkSend = true;
    // Ending a transmission in pause mode requests the switch and stops bulk sending. It leaves
    // only the '*' marker, with the caret after it.
    t.transmitter.EndOfTransmission();
    EXPECT_TRUE(t.sound.SwitchPending);
    EXPECT_FALSE(t.transmitter.BulkSend);
    EXPECT_EQ(t.transmitter.TransmitBuffer, "*");
    EXPECT_EQ(t.transmitter.TransmitCaret, 1);

    t.sound.TransmitRunning = false;
    t.sound.ReceiveRunning = true;
    t.sound.SwitchPending = false;
    // A word typed while receiving lands behind the marker and requests no switch.
    Play(t, "HI ");
    EXPECT_EQ(t.transmitter.TransmitBuffer, "*HI ");
    EXPECT_FALSE(t.sound.SwitchPending);
    t.transmitter.SendString("$QRZ", true);  // appended text waits behind the marker
    EXPECT_EQ(t.transmitter.TransmitBuffer, "*HI $QRZ ");
    EXPECT_FALSE(t.sound.SwitchPending);
    // Enter removes the marker, adds a space at the end, requests the switch and turns bulk
    // sending on.
    Play(t, "\r");
    EXPECT_EQ(t.transmitter.TransmitBuffer, "HI $QRZ  ");
    EXPECT_TRUE(t.sound.SwitchPending);
    EXPECT_TRUE(t.transmitter.BulkSend);
    EXPECT_GT(view.bufferChanges, 0);

    // With pause mode off, ending the transmission leaves the buffer unchanged, with no marker
    // added.
    t.MenuPauseModeClick();
    EXPECT_FALSE(t.settings.PauseMode);
    t.transmitter.EndOfTransmission();
    EXPECT_EQ(t.transmitter.TransmitBuffer, "HI $QRZ  ");
}

TEST(TransmitQueue, SendStringAppendsOrReplacesAndMarksBulk)
{
    Terminal t;
    t.transmitter.SetTransmitBuffer("*OLD");
    // Replace mode drops the old '*OLD' along with its marker, upper-cases the text and appends a
    // space.
    t.transmitter.SendString("cq", false);
    EXPECT_EQ(t.transmitter.TransmitBuffer, "CQ ");
    EXPECT_TRUE(t.transmitter.BulkSend);
    t.transmitter.SendString("de", true);
    EXPECT_EQ(t.transmitter.TransmitBuffer, "CQ DE ");
    // The caret sits after the appended space, since 'CQ DE ' is 6 characters.
    EXPECT_EQ(t.transmitter.TransmitCaret, 6);
}

TEST(TransmitQueue, SendFileQueuesEachLineAfterASpace)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("qso.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file mixes line endings: CRLF and a bare LF must both end a line.
    file.write("AB\r\nCD\n");
    file.close();

    Terminal t;
    t.transmitter.SetTransmitBuffer("X");
    EXPECT_TRUE(t.transmitter.SendFile(name));
    // The expected text puts a space before each line and one at the end.
    EXPECT_EQ(t.transmitter.TransmitBuffer, "X AB CD ");
    // SendFileFolder keeps the full path given, file name included.
    EXPECT_EQ(t.settings.SendFileFolder, name);
    EXPECT_TRUE(t.transmitter.BulkSend);

    EXPECT_FALSE(t.transmitter.SendFile(dir.filePath("missing.txt")));
    // A failed SendFile leaves the queue untouched.
    EXPECT_EQ(t.transmitter.TransmitBuffer, "X AB CD ");
}

TEST(TransmitQueue, ClearEmptiesTheBufferAndTurnsOnlyARunningTransmissionRound)
{
    Terminal t;
    t.transmitter.SetTransmitBuffer("HELLO");
    t.transmitter.ClearTxBuffer();
    EXPECT_EQ(t.transmitter.TransmitBuffer, "");
    EXPECT_FALSE(t.sound.SwitchPending);

    // Clearing also requests a switch only while TransmitRunning is set.
    t.sound.TransmitRunning = true;
    t.transmitter.SetTransmitBuffer("HELLO");
    t.transmitter.ClearTxBuffer();
    EXPECT_EQ(t.transmitter.TransmitBuffer, "");
    EXPECT_TRUE(t.sound.SwitchPending);
}

TEST(TransmitQueue, ProduceTransmitBufferModulatesInTheModeTheTokensLeave)
{
    Terminal t;
    t.sound.TransmitRunning = true;
    t.settings.CallSign = "E";
    t.transmitter.SendString("$CWID", true);  // " $CW $QRZ $FELD" and the final space
    std::vector<uint8_t> buffer;
    std::vector<std::pair<int, size_t>> sent;
    while (t.transmitter.ProduceTransmitBuffer(buffer)) sent.push_back({t.modes.OperatingMode, buffer.size()});
    // E is 8 CW pixels and a space is 10, at 319 samples each. A Feld space is 4410.
    const std::vector<std::pair<int, size_t>> expected = {
        {ModeFeld, 4410},    // the space that CWID's expansion begins with
        {ModeCw, 10 * 319},  // the delimiter after $CW, already in CW
        {ModeCw, 8 * 319},   // the call sign E
        {ModeCw, 10 * 319},  // space
        {ModeFeld, 4410},    // the delimiter after $FELD, back in Feld Hell
    };
    EXPECT_EQ(sent, expected);
}

TEST(TransmitQueue, SampleClockCorrectionTouchesOnlySilenceInFeld)
{
    struct Case {
        const char* name;
        int mode;
        int slant;
        const char* text;
        size_t samples;
    };
    // SlantCorrection of ±1000 adds or removes 4 samples in a 4410-sample Feld space. The tune
    // bar, all tone, keeps 4500, and Duplo keeps 4 × 1260.
    const std::vector<Case> cases = {
        {"insert", ModeFeld, 1000, " ", 4410 + 4},
        {"remove", ModeFeld, -1000, " ", 4410 - 4},
        {"never inside a tone", ModeFeld, 1000, "|", 4500},
        {"Feld only", ModeDuplo, 1000, " ", 4 * 1260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t;
        t.modes.OperatingMode = c.mode;
        t.settings.SlantCorrection = c.slant;
        // The slant setting is applied through the receiver before anything is sent.
        t.receiver.ApplySlantSetting();
        // The trailing space and BulkSend make the character available to the first
        // ProduceTransmitBuffer call.
        t.transmitter.SetTransmitBuffer(QByteArray(c.text) + " ");
        t.transmitter.BulkSend = true;
        std::vector<uint8_t> buffer;
        ASSERT_TRUE(t.transmitter.ProduceTransmitBuffer(buffer));
        EXPECT_EQ(buffer.size(), c.samples);
    }
}

}  // namespace
}  // namespace vestra
