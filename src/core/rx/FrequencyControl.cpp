/*
 * Links the receiver to its frequency tracker and slant measurement. StartAfc picks the tracker
 * kind and the mixer filter that match the operating mode. AfcStep hands an accepted frequency to
 * the follow callback. MeasureSlant turns a measured column error into a new slant setting and
 * applies it.
 */
#include "core/rx/Receiver.h"

#include "core/modes/OperatingModes.h"
#include "core/settings/Settings.h"

namespace vestra {

void Receiver::StartAfc()
{
    using Kind = FrequencyTracker::Kind;
    const float f = settings.Frequency;
    switch (modes.OperatingMode) {
        case ModeFeld:
        case ModeCw:
            chain.Afc.Start(Kind::Energy, f, chain.FeldMixer.Fir());
            break;
        case ModePsk105:
            chain.Afc.Start(Kind::Carrier, f, chain.Psk105Mixer.Fir());
            break;
        case ModePsk245:
            chain.Afc.Start(Kind::Carrier, f, chain.Psk245Mixer.Fir());
            break;
        // FM Hell: the ink tone at the tuning, the other one half the baud
        // rate above.
        case ModeFsk105:
            chain.Afc.Start(Kind::TonePair, f, chain.Psk105Mixer.Fir(), 52.5f);
            break;
        case ModeFsk245:
            chain.Afc.Start(Kind::TonePair, f, chain.Psk245Mixer.Fir(), 122.5f);
            break;
        default:
            break;
    }
}

void Receiver::AfcStep()
{
    float f = 0;
    // Nothing is reported when the tracker has no new estimate, or when the estimate lies outside
    // the open range 100..2700.
    if (!chain.Afc.Update(settings.Frequency, &f) || f <= 100 || f >= 2700) return;
    if (onFollow) onFollow(f);
}

std::optional<int> Receiver::MeasureSlant()
{
    const std::optional<double> error = chain.Slant.MeasureColumnError();
    if (!error) return std::nullopt;
    settings.SlantCorrection = SlantFactorFor(*error, settings.SlantCorrection);
    ApplySlantSetting();
    return settings.SlantCorrection;
}

}  // namespace vestra
