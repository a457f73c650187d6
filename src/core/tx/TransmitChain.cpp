/*
 * Turns one character into audio in tracer.Samples. CW builds its own key pixels from the Morse
 * table and skips the glyph renderer. Every other mode first has its glyph rendered into the
 * tracer's pixel lists, then the modulator is chosen by mode.
 */
#include "core/tx/TransmitChain.h"

#include "core/modes/ModeTable.h"

namespace vestra {

namespace {
// Pixel lengths of the PSK and FM modes at 105 and 245 pixels per second.
constexpr int Baud105SamplesPerPixel = 105;
// 11025 samples per second at 245 pixels per second gives 45 samples per pixel; at 105 pixels per
// second it gives 105.
constexpr int Baud245SamplesPerPixel = 45;
}  // namespace

void TransmitChain::Modulate(unsigned char character, const ModulationInput& in)
{
    if (in.mode == ModeCw) {
        tracer.ModulateCw(character, in.frequency, static_cast<float>(in.cwSpeedWpm));
        return;
    }
    renderer.RenderGlyph(character, in.mode, in.dxMode, in.slowTypeColumn, in.font, tracer);
    switch (in.mode) {
        case ModePsk105:
            tracer.ModulatePsk(in.frequency, Baud105SamplesPerPixel);
            break;
        case ModePsk245:
            tracer.ModulatePsk(in.frequency, Baud245SamplesPerPixel);
            break;
        case ModeFsk105:
            tracer.ModulateFm(in.frequency, Baud105SamplesPerPixel);
            break;
        case ModeFsk245:
            tracer.ModulateFm(in.frequency, Baud245SamplesPerPixel);
            break;
        case ModeDuplo:
            tracer.ModulateDuplo(in.frequency);
            break;
        case ModeCmt:
            tracer.ModulateCmt(in.frequency);
            break;
        case ModeMsDuplo:
            tracer.ModulateMsDuplo();
            break;
        case ModeHell80:
            tracer.ModulateHell80(in.frequency);
            break;
        // Any mode not listed above, Feld Hell included, takes its pixel length from the input
        // instead of a fixed one.
        default:
            tracer.ModulateFeld(in.frequency, in.samplesPerPixel);
            break;
    }
}

}  // namespace vestra
