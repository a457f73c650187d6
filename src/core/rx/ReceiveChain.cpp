/*
 * Sets up the receive chain with default palettes, a work buffer filled with the silence value 128
 * and 512-point analysers. It also halves the sample rate by averaging pairs and tunes all the
 * mixers together.
 */
#include "core/rx/ReceiveChain.h"

#include "core/modes/Hell80.h"

namespace vestra {

ReceiveChain::ReceiveChain()
    : palette(DefaultPalette()),
      slantBackup(DefaultPalette()),
      slowFeldBackup(DefaultPalette()),
      workBuffer(WorkBufferSize, 128),
      demodulatorInput(2 * WorkBufferSize)
{
    CmtAnalyzer.Resize(512);
    WaterfallAnalyzer.Resize(512);
}

int HalveRate(const uint8_t* bytes, int count, uint8_t* out)
{
    const int len = count / 2;
    // Works on values centred at 128: bytes 200 and 100 give (300 - 256) / 2 + 128 = 150. The
    // division truncates toward zero, which moves odd sums toward 128.
    for (int i = 0; i < len; ++i) out[i] = static_cast<uint8_t>((bytes[2 * i] + bytes[2 * i + 1] - 256) / 2 + 128);
    return len;
}

void ReceiveChain::TuneMixers(float f, Phase phase)
{
    const auto tune = [phase](QuadratureMixer& mixer, float frequency) {
        if (phase == Phase::Keep)
            mixer.Retune(frequency);
        else
            mixer.SetFrequency(frequency);
    };
    for (QuadratureMixer* mixer : {&FeldMixer, &DuploLowMixer, &Psk105Mixer, &Psk245Mixer, &CmtMixer}) tune(*mixer, f);
    tune(DuploHighMixer, f + 245);
    tune(Hell80Mixer, f + Hell80Shift / 2);
}

}  // namespace vestra
