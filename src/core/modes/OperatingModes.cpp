#include "core/terminal/Terminal.h"
#include "core/text/TextReading.h"

#include <algorithm>

namespace vestra {

namespace {

// Loads a mixer's filter file; a missing or damaged file is reported and
// the mixer keeps the filter it had.
void LoadMixerFilter(Terminal& t, QuadratureMixer& mixer)
{
    QString path;
    QString reason;
    switch (mixer.LoadFilter(t.ProgramFolder, t.settings.ComputerSpeed, &path, &reason)) {
        case ComplexFir::LoadResult::Loaded:
            return;
        case ComplexFir::LoadResult::Missing:
            t.Operator().ShowMessage(QStringLiteral("Cannot load the filter ") + path,
                                     QStringLiteral("Load FIR filter"), MessageIcon::Error);
            return;
        case ComplexFir::LoadResult::Damaged:
            t.Operator().ShowMessage(QStringLiteral("Cannot load the filter ") + path + QStringLiteral(": ") + reason +
                                         QStringLiteral("; the previous filter is kept."),
                                     QStringLiteral("Load FIR filter"), MessageIcon::Error);
            return;
    }
}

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

void Terminal::SwitchMode(int id)
{
    OperatingMode = id;
    RowsPerColumn = 14;
    SamplesPerPixel = 45;
    if (MeteorScatter == MsSpeed::Eighth) SamplesPerPixel = 360;
    if (const int bandwidth = MeteorScatterBandwidth(MeteorScatter)) {
        SamplesPerPixel = MeteorScatter == MsSpeed::X5 ? 9 : 5;
        receive.FeldMixer.bandwidth = bandwidth;
        receive.Psk245Mixer.bandwidth = bandwidth;
        LoadMixerFilter(*this, receive.FeldMixer);
        LoadMixerFilter(*this, receive.Psk245Mixer);
    } else {
        receive.FeldMixer.bandwidth = 122;
        receive.Psk245Mixer.bandwidth = 245;
        LoadReceiveFilters();
    }
    RefreshStatus();
    SetPskSmoothing();
    EditFreqChange();
}

void Terminal::SetTuning(float f)
{
    if (f <= 100 || f >= 2700) return;
    settings.Frequency = f;
    // A column half received when the tuning changes simply goes on: the
    // mixers restart their oscillators and the pixel clock keeps its place.
    receive.TuneMixers(f, ReceiveChain::Phase::Restart);
    SetMarkers(f);
    StartAfc();
}

void Terminal::SetMarkers(float f)
{
    if (OperatingMode < 0 || OperatingMode >= ModeCount) return;
    const ModeInfo& mode = ModeTable[static_cast<size_t>(OperatingMode)];
    if (!mode.tunesMarkers) return;  // MS-Duplo is not tuned: its markers stay
    SpectrumUpperMarker = f + mode.upperMarker;
    SpectrumLowerMarker = f + mode.lowerMarker;
}

void Terminal::EditFreqChange()
{
    SetTuning(static_cast<float>(LeadingNumber(EditFreq)));
}

void Terminal::SetEditFreqText(const QString& text)
{
    EditFreq = text;
    view->FrequencyTextChanged();
    EditFreqChange();
}

void Terminal::SetPskSmoothing()
{
    // The preferences slider keeps PSKSmooth within 10..40; any other value
    // is taken at the nearer end rather than dividing by it.
    const int smooth = std::clamp(settings.PSKSmooth, 10, 40);
    receive.Psk105Delay.SetLength(53);
    receive.Psk105Smoother.SetLength(520 / smooth);
    receive.Psk245Delay.SetLength(23);
    receive.Psk245Smoother.SetLength(20);
    receive.MsDuploDelay.SetLength(2);
    // Hell 80 compares the baseband with itself 9 samples back: the tones,
    // 150 Hz either side of the mixer, turn by a quarter turn in that time,
    // one each way.
    receive.Hell80Delay.SetLength(10);
}

void Terminal::LoadReceiveFilters()
{
    for (QuadratureMixer* mixer : {&receive.FeldMixer, &receive.DuploLowMixer, &receive.DuploHighMixer,
                                   &receive.Psk105Mixer, &receive.Psk245Mixer, &receive.CmtMixer, &receive.Hell80Mixer})
        LoadMixerFilter(*this, *mixer);
}

void Terminal::SelectMeteorScatter(MsSpeed speed)
{
    MeteorScatter = speed;
    SwitchMode(speed == MsSpeed::X10 ? ModeMsDuplo : ModeFeld);
}

// The SlowFeld receiver and slant-correction mode: a Feld Hell timing of their
// own with a palette of their own, the operator's palette kept aside meanwhile.
void Terminal::ToggleSpecialFeldTiming(bool& checked, Palette& backup, int rows, int samplesPerPixel, int red,
                                       int green, int blue)
{
    if (checked) {
        checked = false;
        receive.palette = backup;
        SwitchMode(ModeFeld);
        return;
    }
    SwitchMode(ModeFeld);
    checked = true;
    backup = receive.palette;
    RowsPerColumn = rows;
    SamplesPerPixel = samplesPerPixel;
    BuildGradient(receive.palette, red, green, blue);
}

void Terminal::MenuSlowFeldClick()
{
    ToggleSpecialFeldTiming(SlowFeldReceiver, receive.slowFeldBackup, 14, 4096, 0, 128, 0);
}

void Terminal::MenuSlantCorrectionClick()
{
    // 225 pixels of 49 samples: one column is exactly one second.
    ToggleSpecialFeldTiming(SlantCorrectionMode, receive.slantBackup, 225, 49, 255, 0, 0);
}

void Terminal::MenuSatelliteModeClick()
{
    SatelliteMode = !SatelliteMode;
}

}  // namespace vestra
