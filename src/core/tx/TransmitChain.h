#pragma once

#include "core/tx/GlyphRenderer.h"
#include "core/tx/PlaybackVolume.h"
#include "core/tx/SampleClockCorrection.h"
#include "core/tx/Tracer.h"

#include <QColor>

namespace vestra {

// What one character's modulation depends on besides the character.
struct ModulationInput {
    int mode = 0;                 // OperatingMode
    float frequency = 1300;       // audio centre frequency, Hz
    int samplesPerPixel = 45;     // Feld Hell pixel length
    bool dxMode = false;          // every column twice
    bool slowTypeColumn = false;  // one blank column more
    int cwSpeedWpm = 22;
    TransmitFont font;
};

// The transmit objects: glyph rendering, the generator with its Morse table,
// the transmit side of the sample-clock correction, and the playback volume
// port that "$P<n>" drives (set by the sound-card layer; may stay null).
class TransmitChain {
public:
    Tracer tracer;
    GlyphRenderer renderer;
    SampleClockCorrection clockCorrection;
    PlaybackVolume* playbackVolume = nullptr;
    QColor FontColour = Qt::black;

    // Renders `character` and synthesises its audio into tracer.Samples.
    void Modulate(unsigned char character, const ModulationInput& input);
};

}  // namespace vestra
