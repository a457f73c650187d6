#pragma once

#include "core/rx/ReceiveChain.h"
#include "core/rx/SampleSlant.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vestra {

class Clock;
class OperatingModes;
class OperatorInterface;
class ViewInterface;
struct Settings;

// The receive side: audio blocks in, the strip and the waterfall painted.
// Owns the receive chain, its painters, the slant schedule, snapshots and the
// frequency control; reads the mode and the settings, never changes them
// except where the operator asked it to (palette, slant factor).
class Receiver {
public:
    // The folders are the terminal's: filters are read from the first,
    // snapshots written under the second.
    Receiver(Settings& settings, const OperatingModes& modes, const QString& programFolder, const QString& userFolder,
             ViewInterface& view, OperatorInterface& op, const Clock& clock);
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    ReceiveChain chain;
    SampleSlant slant;

    // Once a second of audio, after the level meter moved on.
    std::function<void()> onSecond;
    // The frequency control moved the signal to this frequency.
    std::function<void(float)> onFollow;

    void ProcessAudioBlock(const uint8_t* bytes, int count, bool fromCapture);

    // ---- Settings applied to the chain
    void LoadReceiveFilters();
    // Loads one mixer's filter; a missing or damaged file is reported and the
    // mixer keeps the filter it had.
    void LoadMixerFilter(QuadratureMixer& mixer);
    void SetPskSmoothing();
    void ResizeWaterfallAnalyzer();
    void LoadPalette(const QString& path);
    void ApplyAgcRelease();
    void ApplySlantSetting();

    // ---- Pictures
    const QImage& HellImage() const;
    const QImage& WaterfallImage() const;
    // Window resize: the pictures take the panel sizes without being redrawn.
    // The first sizing at start-up also restarts the snapshot countdown.
    void SetHellImageSize(int width, int height);
    void StartHellImage(int width, int height);
    void SetWaterfallImageSize(int width, int height);
    void PaintPixel(int v) { PaintPixels(&v, 1); }
    // n pixels of a single-channel mode, as n PaintPixel calls.
    void PaintPixels(const int32_t* values, int n);
    void PaintPixelPair(int a, int b);
    // A C/MT column from the C/MT analyser's bins CmtFirstBin on (bin 256
    // is the tuned frequency).
    static constexpr int CmtFirstBin = 240;
    static constexpr int CmtBins = 32;
    void PaintCmtColumn();
    void CheckAutoSnapshot(int rows);
    bool TakeSnapshot();
    void ButtonSnapClick();  // asks first

    // ---- Following the signal
    // (Re)starts the frequency control after the operator tuned.
    void StartAfc();
    // One step of it, from the demodulator.
    void AfcStep();
    // Measures the slant of the Feld Hell text received lately and applies
    // the factor that straightens it; nothing (and the factor kept) when
    // there is too little text to tell.
    std::optional<int> MeasureSlant();

    const Settings& Setup() const { return settings; }
    const OperatingModes& Modes() const { return modes; }

private:
    void FeedWaterfall(const uint8_t* samples, int len);
    void FinishStep(const HellDisplay::Step& step);

    Settings& settings;
    const OperatingModes& modes;
    const QString& programFolder;
    const QString& userFolder;
    ViewInterface& view;
    OperatorInterface& op;
    const Clock& clock;
};

}  // namespace vestra
