#include "core/modes/OperatingModes.h"

#include "core/rx/Receiver.h"
#include "core/rx/Waterfall.h"
#include "core/settings/Settings.h"
#include "core/terminal/ViewInterface.h"
#include "core/text/TextReading.h"

#include <algorithm>

namespace vestra {

namespace {

// The Feld Hell speed of the meteor-scatter selection for the two mixers
// that follow it; 0 when the normal bandwidths apply.
int MeteorScatterBandwidth(MsSpeed speed)
{
    switch (speed) {
        case MsSpeed::X5:
            return 612;
        case MsSpeed::X9:
            return 1102;
        default:
            return 0;
    }
}

}  // namespace

OperatingModes::OperatingModes(Settings& settings, Receiver& receiver, ViewInterface& view)
    : settings(settings), receiver(receiver), view(view)
{
}

void OperatingModes::SwitchMode(int id)
{
    OperatingMode = id;
    RowsPerColumn = 14;
    SamplesPerPixel = 45;
    if (MeteorScatter == MsSpeed::Eighth) SamplesPerPixel = 360;
    if (const int bandwidth = MeteorScatterBandwidth(MeteorScatter)) {
        SamplesPerPixel = MeteorScatter == MsSpeed::X5 ? 9 : 5;
        receiver.chain.FeldMixer.bandwidth = bandwidth;
        receiver.chain.Psk245Mixer.bandwidth = bandwidth;
        receiver.LoadMixerFilter(receiver.chain.FeldMixer);
        receiver.LoadMixerFilter(receiver.chain.Psk245Mixer);
    } else {
        receiver.chain.FeldMixer.bandwidth = 122;
        receiver.chain.Psk245Mixer.bandwidth = 245;
        receiver.LoadReceiveFilters();
    }
    if (onModeSwitched) onModeSwitched();
    receiver.SetPskSmoothing();
    EditFreqChange();
}

void OperatingModes::SetTuning(float f)
{
    if (f <= 100 || f >= 2700) return;
    settings.Frequency = f;
    // A column half received when the tuning changes simply goes on: the
    // mixers restart their oscillators and the pixel clock keeps its place.
    receiver.chain.TuneMixers(f, ReceiveChain::Phase::Restart);
    SetMarkers(f);
    receiver.StartAfc();
}

void OperatingModes::SetMarkers(float f)
{
    if (OperatingMode < 0 || OperatingMode >= ModeCount) return;
    const ModeInfo& mode = ModeTable[static_cast<size_t>(OperatingMode)];
    if (!mode.tunesMarkers) return;  // MS-Duplo is not tuned: its markers stay
    SpectrumUpperMarker = f + mode.upperMarker;
    SpectrumLowerMarker = f + mode.lowerMarker;
}

void OperatingModes::EditFreqChange()
{
    SetTuning(static_cast<float>(LeadingNumber(EditFreq)));
}

void OperatingModes::SetEditFreqText(const QString& text)
{
    EditFreq = text;
    view.FrequencyTextChanged();
    EditFreqChange();
}

void OperatingModes::SelectMeteorScatter(MsSpeed speed)
{
    MeteorScatter = speed;
    SwitchMode(speed == MsSpeed::X10 ? ModeMsDuplo : ModeFeld);
}

// The SlowFeld receiver and slant-correction mode: a Feld Hell timing of their
// own with a palette of their own, the operator's palette kept aside meanwhile.
void OperatingModes::ToggleSpecialFeldTiming(bool& checked, Palette& backup, int rows, int samplesPerPixel, int red,
                                             int green, int blue)
{
    if (checked) {
        checked = false;
        receiver.chain.palette = backup;
        SwitchMode(ModeFeld);
        return;
    }
    SwitchMode(ModeFeld);
    checked = true;
    backup = receiver.chain.palette;
    RowsPerColumn = rows;
    SamplesPerPixel = samplesPerPixel;
    BuildGradient(receiver.chain.palette, red, green, blue);
}

void OperatingModes::MenuSlowFeldClick()
{
    ToggleSpecialFeldTiming(SlowFeldReceiver, receiver.chain.slowFeldBackup, 14, 4096, 0, 128, 0);
}

void OperatingModes::MenuSlantCorrectionClick()
{
    // 225 pixels of 49 samples: one column is exactly one second.
    ToggleSpecialFeldTiming(SlantCorrectionMode, receiver.chain.slantBackup, 225, 49, 255, 0, 0);
}

void OperatingModes::MenuSatelliteModeClick()
{
    SatelliteMode = !SatelliteMode;
}

void OperatingModes::TuneByPosition(int y)
{
    const int height = receiver.chain.waterfall.height();
    if (height < 2) return;
    SetEditFreqText(QString::number(FrequencyAtRow(y, height)));
}

void OperatingModes::TuneToBiggestSignal()
{
    SetEditFreqText(QString::number(StrongestSignalFrequency(receiver.chain.WaterfallAnalyzer)));
}

void OperatingModes::TuneToCenterFrequency()
{
    SetEditFreqText(QString::number(settings.CenterFreq));
}

void OperatingModes::FollowFrequency(float f)
{
    settings.Frequency = f;
    receiver.chain.TuneMixers(f, ReceiveChain::Phase::Keep);
    SetMarkers(f);
    EditFreq = FormatFrequency(f);
    view.FrequencyTextChanged();
}

void OperatingModes::SetAfc(bool on)
{
    settings.AFC = on;
    receiver.StartAfc();
}

QString FormatFrequency(float f)
{
    return QString::number(static_cast<double>(f), 'g', 15);
}

}  // namespace vestra
