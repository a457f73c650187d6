#pragma once

#include "support/AudioFakes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace vestra::test {

struct TappedBlock {
    std::vector<uint8_t> bytes;
    bool fromCapture;
};

// A terminal over fake devices and fake serial lines keyed through COM1, with
// its own transmit chain and a tap on the receive chain's input.
class StreamingFixture : public ::testing::Test {
public:
    StreamingFixture()
    {
        t.SetProgramFolder(dir.path());
        t.sound.streaming.receiveTap = [this](const uint8_t* bytes, int count, bool fromCapture) {
            tapped.push_back({std::vector<uint8_t>(bytes, bytes + count), fromCapture});
        };
        t.settings.PTTPort = 1;
        t.SetupPtt();
        op.keyed = [this] { return lines.high; };
        t.sound.streaming.monotonicMs = [this] { return nowMs; };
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
        t.sound.StartReceive();
        Deliver();
        ASSERT_TRUE(t.sound.ReceiveRunning);
    }
    // Keys typed into the entry line, one at a time.
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) t.transmitter.TypeTransmitKey(*k);
    }
    // A word and the space that hands it to the transmitter.
    void TypeWord(const char* word)
    {
        Type(word);
        Type(" ");
    }
    // Plays every queued buffer, delivering what comes back.
    void PlayAll()
    {
        Deliver();
        while (playback.Held() > 0) {
            playback.Play();
            Deliver();
        }
    }
    // The audio of these characters sent one after the other, made by a
    // terminal of its own with the same settings.
    std::vector<uint8_t> Modulated(const QByteArray& characters) const
    {
        Terminal reference;
        reference.settings = t.settings;
        std::vector<uint8_t> all, one;
        for (char c : characters) {
            reference.transmitter.SetTransmitBuffer(QByteArray(1, c) + ' ');
            EXPECT_TRUE(reference.transmitter.ProduceTransmitBuffer(one));
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }
    std::vector<uint8_t> FedBack() const
    {
        std::vector<uint8_t> all;
        for (const TappedBlock& block : tapped)
            if (!block.fromCapture) all.insert(all.end(), block.bytes.begin(), block.bytes.end());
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
    std::vector<TappedBlock> tapped;
    qint64 nowMs = 0;  // the watchdog's clock
};

}  // namespace vestra::test
