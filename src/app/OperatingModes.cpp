/*
 * Switches operating modes and sets the tuning. Each mode switch resets the picture geometry,
 * chooses the samples per pixel from the meteor-scatter speed, and then reapplies the frequency
 * typed in the edit text, which moves the spectrum markers for that mode.
 */
#include "app/Terminal.h"

namespace vestra {

void Terminal::SwitchMode(int id)
{
    OperatingMode = id;
    RowsPerColumn = 14;
    SamplesPerPixel = 45;
    if (MeteorScatter == MsSpeed::Eighth)
        SamplesPerPixel = 360;
    // This chain is separate from the Eighth test above, so receive filters are loaded for every
    // speed except X5 and X9, including Eighth.
    if (MeteorScatter == MsSpeed::X5)
        SamplesPerPixel = 9;
    else if (MeteorScatter == MsSpeed::X9)
        SamplesPerPixel = 5;
    else
        LoadReceiveFilters();
    RefreshStatus();
    SetPskSmoothing();
    EditFreqChange();
}

void Terminal::SetTuning(float f)
{
    // A frequency of 100 Hz or less, or 2700 Hz or more, leaves everything unchanged. Otherwise
    // the markers bracket the signal: Feld at 1000 Hz gives 938.75 to 1061.25.
    if (f <= 100 || f >= 2700)
        return;
    settings.Frequency = f;
    switch (OperatingMode) {
    case ModeFeld:
        SpectrumUpperMarker = f + 61.25f;
        SpectrumLowerMarker = f - 61.25f;
        break;
    case ModePsk105:
        SpectrumUpperMarker = f + 52.5f;
        SpectrumLowerMarker = f - 52.5f;
        break;
    case ModePsk245:
        SpectrumUpperMarker = f + 122.5f;
        SpectrumLowerMarker = f - 122.5f;
        break;
    case ModeFsk105:
        SpectrumUpperMarker = f + 52.5f;
        SpectrumLowerMarker = f;
        break;
    case ModeFsk245:
        SpectrumUpperMarker = f + 122.5f;
        SpectrumLowerMarker = f;
        break;
    case ModeDuplo:
        SpectrumUpperMarker = f + 245;
        SpectrumLowerMarker = f;
        break;
    case ModeCmt:
        SpectrumUpperMarker = f + 125;
        SpectrumLowerMarker = f - 125;
        break;
    case ModeCw:
        SpectrumUpperMarker = f;
        SpectrumLowerMarker = f;
        break;
    default:
        break;
    }
}

void Terminal::EditFreqChange() { SetTuning(static_cast<float>(AtofRule(EditFreq))); }

void Terminal::SetEditFreqText(const QString& text)
{
    EditFreq = text;
    view->FrequencyTextChanged();
    EditFreqChange();
}

void Terminal::SetPskSmoothing() {}

void Terminal::LoadReceiveFilters() {}

void Terminal::SelectMeteorScatter(MsSpeed speed)
{
    MeteorScatter = speed;
    SwitchMode(speed == MsSpeed::X10 ? ModeMsDuplo : ModeFeld);
}

void Terminal::MenuSlowFeldClick() {}

void Terminal::MenuSatelliteModeClick() { SatelliteMode = !SatelliteMode; }

}  // namespace vestra
