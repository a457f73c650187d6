/*
 * Fixture for preferences tests: a Terminal wired to a fake operator, clock and view, two fake
 * sound devices and fake serial lines. The constructor sets up PTT on port 1, starts receiving and
 * delivers the capture device's notes. It then clears the serial log, so a test sees only what its
 * own change does to the lines. EveryControlChanged fills a PreferencesValues with a value for
 * each control that differs from the first-start settings.
 */
#pragma once

#include "core/settings/PreferencesValues.h"
#include "core/terminal/Terminal.h"
#include "support/AudioFakes.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestra::test {

// Counts LayoutMacroButtons calls, which FakeView does not override.
class LayoutCountingView : public FakeView {
public:
    void LayoutMacroButtons() override { ++layouts; }
    int layouts = 0;
};

// A receiving terminal over fake sound cards, keyed through COM1, in an
// empty program folder (so a filter reload shows in the messages).
struct PreferencesFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeOperator op;
    FakeClock clock;
    LayoutCountingView view;
    FakeWaveDevice capture, playback;
    FakeSerialLines lines;
    // Declared after the fakes, so they are built before the terminal that points to them and
    // destroyed after it.
    Terminal t{TerminalPorts{&op, &clock, &view, &capture, &playback, &lines}};

    PreferencesFixture()
    {
        // Two names per side make index 1 a valid choice for inSoundCard and outSoundCard.
        capture.names = {QStringLiteral("Line in"), QStringLiteral("USB in")};
        playback.names = {QStringLiteral("Speakers"), QStringLiteral("USB out")};
        t.SetProgramFolder(dir.path());
        t.settings.PTTPort = 1;
        t.SetupPtt();
        t.sound.StartReceive();
        capture.Deliver();
        // Drops the open and lines entries made during setup.
        lines.log.clear();
    }

    void Deliver()
    {
        // Delivering on one device may post notes on the other, so the loop runs until both queues
        // are empty.
        while (capture.Waiting() > 0 || playback.Waiting() > 0) {
            capture.Deliver();
            playback.Deliver();
        }
    }
};

// Every control changed away from the settings of a first start.
inline PreferencesValues EveryControlChanged()
{
    PreferencesValues v;
    v.callSign = QStringLiteral("DL1ABC");
    v.waterfall = 1;
    v.computerSpeed = 2;
    v.idleCharacter = QStringLiteral("32");
    v.minBuffer = QStringLiteral("7");
    v.lineWrapping = QStringLiteral("20");
    v.centerFreq = QStringLiteral("1000");
    v.slantCorrection = QStringLiteral("-3");
    v.slowType = false;
    v.forceUppercase = false;
    v.utcTimeLog = true;
    v.pttPort = 2;
    v.beepPtt = true;
    v.branokProgram = QStringLiteral("/opt/rideve/run");
    v.loadBranok = true;
    v.closeBranok = true;
    v.inSoundCard = 1;
    v.outSoundCard = 1;
    v.pskSmooth = 26;
    v.cwSpeedWpm = QStringLiteral("30");
    v.logProgram = QStringLiteral("/usr/bin/logger");
    v.mixerProgram = QStringLiteral("alsamixer");
    v.psk31Program = QStringLiteral("psk31");
    v.mt63Program = QStringLiteral("mt63");
    v.streamProgram = QStringLiteral("stream");
    v.cqString = QStringLiteral("CQ $QRZ");
    v.preamble = QStringLiteral("PRE");
    v.postamble = QStringLiteral("POST");
    v.hamlibModel = QStringLiteral("1");
    v.hamlibPort = QStringLiteral("/dev/ttyUSB0");
    v.hamlibSpeed = QStringLiteral("38400");
    v.udpAdifEnabled = true;
    v.udpAdifHost = QStringLiteral("localhost");
    v.udpAdifPort = QStringLiteral("2334");
    v.wsjtxLogEnabled = true;
    v.wsjtxLogHost = QStringLiteral("127.0.0.2");
    v.wsjtxLogPort = QStringLiteral("2238");
    return v;
}

}  // namespace vestra::test
