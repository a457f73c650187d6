#pragma once

#include "core/rx/Afc.h"
#include "core/rx/AgcStage.h"
#include "core/rx/AutoLevel.h"
#include "core/rx/ComplexFir.h"
#include "core/rx/HellDisplay.h"
#include "core/rx/Palette.h"
#include "core/rx/QuadratureMixer.h"
#include "core/rx/RcSmoother.h"
#include "core/rx/Analyzer.h"
#include "core/rx/SlantEstimator.h"
#include "core/rx/Waterfall.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace vestra {

// The receive objects, sized once and owned by the core for the whole run:
// mixers, delay lines, smoothers, AGC stages, analysers, palette, the
// pixel-timing state of the demodulators and the two pictures.
class ReceiveChain {
public:
    ReceiveChain();

    // Tunes every mixer to the audio frequency f (the Duplo and Hell 80
    // mixers to their offsets from it). A retune keeps the oscillators'
    // phase, so a signal being followed is not disturbed; otherwise the
    // phase starts afresh.
    enum class Phase { Restart, Keep };
    void TuneMixers(float f, Phase phase);

    static constexpr int WorkBufferSize = 55128;  // half-rate samples of one block
    static constexpr int MaxBlockBytes = 2 * WorkBufferSize;
    static constexpr int WaterfallDefaultWidth = 125;

    QuadratureMixer FeldMixer{122};
    QuadratureMixer DuploLowMixer{105};
    QuadratureMixer DuploHighMixer{105};
    QuadratureMixer Psk105Mixer{105};
    QuadratureMixer Psk245Mixer{245};
    QuadratureMixer CmtMixer{245};
    // Hell 80: tuned between its two tones, wide enough for both (+-150 Hz)
    // and their keying.
    QuadratureMixer Hell80Mixer{612};
    ComplexFir Psk105Delay;
    ComplexFir Psk245Delay;
    ComplexFir MsDuploDelay;
    ComplexFir Hell80Delay;
    RcSmoother Psk105Smoother;
    RcSmoother Psk245Smoother;
    AgcStage AgcSingle;
    AgcStage AgcDuploLow;
    AgcStage AgcDuploHigh;
    AutoLevel LevelSingle;  // Feld Hell and CW
    AutoLevel LevelDuplo;   // both Duplo tones on one gain
    FrequencyTracker Afc;
    SlantEstimator Slant;
    SpectrumAnalyzer WaterfallAnalyzer;
    SpectrumAnalyzer CmtAnalyzer;

    Palette palette;
    Palette slantBackup;
    Palette slowFeldBackup;

    // Pixel timing shared by every mode, never reset on a mode switch.
    int32_t PixelPhase = 0;  // hundredths of a half-rate sample since the last pixel
    int32_t PixelSum = 0;
    int32_t DuploSumLow = 0;
    int32_t DuploSumHigh = 0;
    float MsDuploPhase = 0;  // radians
    int32_t StatusByteCount = 0;

    // Captured input level: the largest deviation from 128 since the last
    // status refresh, and whether a sample touched 0 or 255.
    int InputPeak = 0;
    bool InputClipped = false;
    // What the status bar shows: the level of the last second; -1 before any.
    int ShownInputPeak = -1;
    bool ShownInputClipped = false;

    std::vector<uint8_t> workBuffer;  // half-rate samples, 128 = silence
    std::vector<int32_t> demodulatorInput;  // a work buffer as signed values, slant applied

    HellDisplay display;
    WaterfallPicture waterfall{WaterfallDefaultWidth, HellDisplay::DefaultHeight, 0xFF000000};
};

// Halves the rate of unsigned 8-bit samples by averaging pairs (toward 128);
// an odd last byte is dropped. Returns the number of samples written.
int HalveRate(const uint8_t* bytes, int count, uint8_t* out);

}  // namespace vestra
