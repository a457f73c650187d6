#include "core/tx/TransmitChain.h"

#include "core/terminal/Terminal.h"

namespace vestra {

namespace {
// Pixel lengths of the PSK and FM modes at 105 and 245 pixels per second.
constexpr int Baud105SamplesPerPixel = 105;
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
        default:
            tracer.ModulateFeld(in.frequency, in.samplesPerPixel);
            break;
    }
}

bool Terminal::ProduceTransmitBuffer(std::vector<uint8_t>& samples)
{
    const int c = NextTransmitChar();
    if (c == 0) return false;
    ModulationInput input;
    input.mode = OperatingMode;
    input.frequency = settings.Frequency;
    input.samplesPerPixel = SamplesPerPixel;
    input.dxMode = DxMode;
    input.slowTypeColumn = SlowTypeColumn;
    input.cwSpeedWpm = settings.CWSpeedWPM;
    input.font = {settings.FontName, settings.FontSize, settings.FontBold, transmit.FontColour};
    transmit.Modulate(static_cast<unsigned char>(c), input);

    const Tracer& tracer = transmit.tracer;
    if (SlantActive && OperatingMode == ModeFeld)
        transmit.clockCorrection.Apply(tracer.Samples.data(), tracer.SampleCount, SlantCounter, SlantInterval,
                                       SlantSkip, samples);
    else
        samples.assign(tracer.Samples.begin(), tracer.Samples.begin() + tracer.SampleCount);
    return true;
}

}  // namespace vestra
