#pragma once

#include "core/tx/MorseTable.h"
#include "core/tx/ToneTurns.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vestra {

// C/MT Hell sends one tone per glyph row.
constexpr int CmtTones = 14;
constexpr int CmtSamplesPerColumn = 705;

// The transmit generator: turns the pixel values of one character into the
// audio of one playback buffer (unsigned 8-bit, 128 silence, 11025 samples
// per second). Phase and level carry over from character to character and
// across mode changes, so consecutive characters join without a jump.
//
// Every buffer grows to the longest character asked of it (slow speeds,
// doubled columns, wide fonts) and is never cut short.
class Tracer {
public:
    Tracer();

    // Pixel values of the current character, filled by the glyph renderer.
    std::vector<int> PixelList;
    int PixelCount = 0;
    std::vector<int> PixelList2;  // Duplo Hell, second tone
    int PixelCount2 = 0;
    // C/MT Hell: per tone, one value per column; PixelCount counts columns.
    std::array<std::vector<int>, CmtTones> ToneTargets;

    // Audio of the current character.
    std::vector<uint8_t> Samples;
    int SampleCount = 0;

    // Oscillator state, phases in radians 0..16π, levels -127..127.
    float ToneLevel = 0;
    float ToneLevel2 = 0;
    float TonePhase = 0;
    float TonePhase2 = 0;
    std::array<float, CmtTones> TonePhases{};
    std::array<float, CmtTones> ToneLevels{};
    std::array<float, CmtTones> ToneCurrent{};
    std::array<std::vector<float>, CmtTones> ToneSamples;  // each tone's part of the last C/MT character

    MorseTable Morse;

    // FM Hell 245 frequency offsets in Hz (ink, background).
    float FmLowOffset = 0;
    float FmHighOffset = 122.5f;
    // The FM shift tester: divide factor d narrows the shift to 122.5 / d.
    void SetFmShiftDivisor(int d);

    // The modulators work on the pixel lists above; frequencies in Hz.
    void ModulateFeld(float frequency, int samplesPerPixel);
    void ModulatePsk(float frequency, int samplesPerPixel);
    void ModulateFm(float frequency, int samplesPerPixel);
    void ModulateDuplo(float frequency);
    void ModulateCmt(float frequency);
    void ModulateMsDuplo();
    // Hell 80: pixel values are tone offsets from the ink tone, sent at
    // 22.5 samples per pixel with full, unshaped amplitude.
    void ModulateHell80(float frequency);
    // CW builds its own key-down/key-up pixel list from the Morse table.
    void ModulateCw(unsigned char character, float frequency, float wordsPerMinute);

    // Prepares the pixel lists for `count` values (and C/MT columns).
    void ReservePixels(int count);

private:
    const std::vector<float>& Weights(int samplesPerPixel);
    uint8_t* ReserveSamples(int count);
    void ShapedPixels(float frequency, int samplesPerPixel, bool psk);

    std::vector<float> weights;  // cos² shaping curve for weightsLength
    int weightsLength = 0;
    ToneTurns fmTurns;  // the FM modes' tones
    // C/MT: the shaping curve and its complement over a column, and the sum
    // of one column, each padded to whole vectors of the widest kind.
    static constexpr int CmtPaddedColumn = 720;
    std::vector<float> cmtKeep;
    std::vector<float> cmtTake;
    std::vector<float> cmtSum;
};

}  // namespace vestra
