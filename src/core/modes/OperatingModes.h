#pragma once

#include "core/modes/ModeTable.h"
#include "core/rx/Palette.h"

#include <QString>

#include <functional>

namespace vestra {

class Receiver;
class ViewInterface;
struct Settings;

// The operating mode, its pixel timing and the tuning: which demodulator
// runs, at what speed, on what frequency, and where the waterfall's markers
// stand. The receiver reads this; switching loads the receiver's filters.
class OperatingModes {
public:
    OperatingModes(Settings& settings, Receiver& receiver, ViewInterface& view);
    OperatingModes(const OperatingModes&) = delete;
    OperatingModes& operator=(const OperatingModes&) = delete;

    int OperatingMode = ModeFeld;
    int SamplesPerPixel = 45;
    int RowsPerColumn = 14;
    bool SatelliteMode = false;
    float SpectrumUpperMarker = 0;
    float SpectrumLowerMarker = 0;
    MsSpeed MeteorScatter = MsSpeed::Disabled;
    bool SlowFeldReceiver = false;     // check mark of the SlowFeld item
    bool SlantCorrectionMode = false;  // check mark of the slant item
    QString EditFreq;                  // text of the frequency box

    // Called after a mode switch, for the status bar.
    std::function<void()> onModeSwitched;

    void SwitchMode(int id);
    void SetTuning(float f);
    void EditFreqChange();
    void SetEditFreqText(const QString& text);  // writes the box, which retunes
    void SelectMeteorScatter(MsSpeed speed);
    void MenuSlowFeldClick();
    void MenuSatelliteModeClick();
    // Enters or leaves slant-correction mode (one column per second, red
    // palette); the window shows or closes its dialog after the check mark.
    void MenuSlantCorrectionClick();
    // Frequency box from the waterfall: a click at row y, the strongest
    // signal, or CenterFreq (right button).
    void TuneByPosition(int y);
    void TuneToBiggestSignal();
    void TuneToCenterFrequency();
    // Automatic frequency control moved the signal to f: the box and the
    // markers follow, the mixers keep their phase.
    void FollowFrequency(float f);
    // Switches the automatic frequency control (setting AFC).
    void SetAfc(bool on);

private:
    void SetMarkers(float f);
    void ToggleSpecialFeldTiming(bool& checked, Palette& backup, int rows, int samplesPerPixel, int red, int green,
                                 int blue);

    Settings& settings;
    Receiver& receiver;
    ViewInterface& view;
};

// The framework's floating-to-text conversion of the frequency box.
QString FormatFrequency(float f);

}  // namespace vestra
