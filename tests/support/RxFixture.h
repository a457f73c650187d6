/*
 * Receive-side fixture and audio makers. NewTerminal builds a Terminal with fixed settings and an
 * 800 x 400 image. Feed hands unsigned 8-bit audio to the receiver in blocks, and Darkness reads
 * the image back. Tone and Silence make that audio around the 128 midpoint.
 */
#pragma once

#include "core/terminal/Terminal.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace vestra::test {

// Samples per second that Tone steps its phase by.
constexpr double AudioRate = 11025;

// A terminal with the shipped filters of the fastest class, tuned to
// 1000 Hz, normal display, waterfall off, an 800 x 400 strip.
struct RxFixture : testing::Test {
    FakeOperator op;
    FakeClock clock;
    FakeView view;
    // owner is declared before t, so t binds to a terminal that is already built.
    std::unique_ptr<Terminal> owner = NewTerminal(TerminalPorts{&op, &clock, &view});
    Terminal& t = *owner;

    static std::unique_ptr<Terminal> NewTerminal(const TerminalPorts& ports = {})
    {
        auto terminal = std::make_unique<Terminal>(ports);
        terminal->SetProgramFolder(QStringLiteral(VESTRA_BINARY_DIR));
        terminal->settings.ComputerSpeed = 2;
        terminal->settings.BigDisplay = false;
        terminal->settings.FFTEnabled = false;
        terminal->receiver.StartHellImage(800, 400);
        terminal->modes.EditFreq = QStringLiteral("1000");
        terminal->modes.SwitchMode(ModeFeld);
        return terminal;
    }

    // Feeds audio in capture-sized blocks.
    static void Feed(Terminal& terminal, const std::vector<uint8_t>& audio, bool fromCapture = true, int block = 768)
    {
        // The last block may be short: 2000 bytes with block 768 go in as 768, 768 and 464.
        for (size_t i = 0; i < audio.size(); i += block)
            terminal.receiver.ProcessAudioBlock(
                audio.data() + i, static_cast<int>(std::min<size_t>(block, audio.size() - i)), fromCapture);
    }
    void Feed(const std::vector<uint8_t>& audio, bool fromCapture = true, int block = 768)
    {
        Feed(t, audio, fromCapture, block);
    }

    int H() const { return t.receiver.HellImage().height(); }
    // 0 for white, 255 for black (grey palette).
    int Darkness(int x, int y) const { return 255 - qGreen(t.receiver.HellImage().pixel(x, y)); }
};

inline uint8_t ToByte(double v)
{
    // Offsets by 128 and clamps, so amplitude 200 gives 255 at the crest and 0 at the trough.
    return static_cast<uint8_t>(std::clamp(std::lround(128 + v), 0L, 255L));
}

// n samples of a tone at 11025 samples per second.
inline std::vector<uint8_t> Tone(double hz, double amplitude, int n, double phase = 0)
{
    std::vector<uint8_t> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = ToByte(amplitude * std::cos(2 * std::numbers::pi * hz * i / AudioRate + phase));
    return out;
}

inline std::vector<uint8_t> Silence(int n)
{
    // 128 is the level ToByte gives for a value of 0.
    return std::vector<uint8_t>(n, 128);
}

}  // namespace vestra::test
