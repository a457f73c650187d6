#pragma once

#include "AudioFakes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace vestra::test {

struct TappedBlock {
    std::vector<uint8_t> bytes;
    bool fromCapture;
};

// A terminal over fake devices and fake serial lines keyed through COM1,
// with a scripted transmit source and a tap on the receive chain's input.
class StreamingFixture : public ::testing::Test {
public:
    StreamingFixture()
    {
        t.SetProgramFolder(dir.path());
        t.streaming.transmitSource = &source;
        t.streaming.receiveTap = [this](const uint8_t* bytes, int count, bool fromCapture) {
            tapped.push_back({std::vector<uint8_t>(bytes, bytes + count), fromCapture});
        };
        t.settings.PTTPort = 1;
        t.SetupPtt();
    }

    void Deliver()
    {
        while (capture.Waiting() > 0 || playback.Waiting() > 0) {
            capture.Deliver();
            playback.Deliver();
        }
    }
    void StartReceiving()
    {
        t.StartReceive();
        Deliver();
        ASSERT_TRUE(t.ReceiveRunning);
    }
    // What the transmit queue does when a word is typed outside satellite mode.
    void TypeWord(int characters)
    {
        source.Add(characters, 300);
        t.SwitchPending = true;
        t.StopReceive();
    }
    std::vector<uint8_t> Concatenated(const std::deque<std::vector<uint8_t>>& characters)
    {
        std::vector<uint8_t> all;
        for (const auto& c : characters) all.insert(all.end(), c.begin(), c.end());
        return all;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownMessage& m : op.messages) texts << m.text;
        return texts;
    }

    QTemporaryDir dir;
    FakeOperator op;
    FakeView view;
    FakeClock clock;
    FakeWaveDevice capture;
    FakeWaveDevice playback;
    FakeSerialLines lines;
    Terminal t{TerminalPorts{&op, &clock, &view, &capture, &playback, &lines}};
    ScriptedSource source{t};
    std::vector<TappedBlock> tapped;
};

}  // namespace vestra::test
