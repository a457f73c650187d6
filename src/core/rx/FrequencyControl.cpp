#include "core/terminal/Terminal.h"

namespace vestra {

void Terminal::SetAfc(bool on)
{
    settings.AFC = on;
    StartAfc();
}

void Terminal::StartAfc()
{
    using Kind = FrequencyTracker::Kind;
    const float f = settings.Frequency;
    switch (OperatingMode) {
        case ModeFeld:
        case ModeCw:
            receive.Afc.Start(Kind::Energy, f, receive.FeldMixer.Fir());
            break;
        case ModePsk105:
            receive.Afc.Start(Kind::Carrier, f, receive.Psk105Mixer.Fir());
            break;
        case ModePsk245:
            receive.Afc.Start(Kind::Carrier, f, receive.Psk245Mixer.Fir());
            break;
        // FM Hell: the ink tone at the tuning, the other one half the baud
        // rate above.
        case ModeFsk105:
            receive.Afc.Start(Kind::TonePair, f, receive.Psk105Mixer.Fir(), 52.5f);
            break;
        case ModeFsk245:
            receive.Afc.Start(Kind::TonePair, f, receive.Psk245Mixer.Fir(), 122.5f);
            break;
        default:
            break;
    }
}

void Terminal::AfcStep()
{
    float f = 0;
    if (!receive.Afc.Update(settings.Frequency, &f) || f <= 100 || f >= 2700) return;
    // The box and the markers follow; the mixers keep their phase.
    settings.Frequency = f;
    receive.TuneMixers(f, ReceiveChain::Phase::Keep);
    SetMarkers(f);
    EditFreq = FormatFrequency(f);
    View().FrequencyTextChanged();
}

std::optional<int> Terminal::MeasureSlant()
{
    const std::optional<double> error = receive.Slant.MeasureColumnError();
    if (!error) return std::nullopt;
    settings.SlantCorrection = SlantFactorFor(*error, settings.SlantCorrection);
    ApplySlantSetting();
    return settings.SlantCorrection;
}

}  // namespace vestra
