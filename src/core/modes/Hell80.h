#pragma once

namespace vestra {

// Hell 80: Feld Hell glyphs sent as two-tone FSK at twice the Feld Hell
// column rate. Measured on another program's Hell 80 transmission (11025
// samples per second, carrier set to 1000 Hz):
//   - tones at 850 and 1150 Hz: a shift of 300 Hz, centred on its carrier;
//   - every tone change falls on a multiple of 22.5 samples: 490 pixels per
//     second; read in columns of 14 pixels, first pixel at the bottom, the
//     text stands upright: 35 columns per second;
//   - the frequency jumps at the pixel edge with no amplitude dip and no
//     phase jump (rectangular, phase-continuous keying);
//   - one of the two tones is on all the time, from the first dot to the
//     last (100 % duty);
//   - the glyph strokes are on the lower tone: ink low, background high.
// Here, as in FM Hell, the tuned frequency is the ink tone; the background
// tone lies Hell80Shift above it.
constexpr float Hell80Shift = 300;
constexpr int Hell80Rows = 14;
// Pixel length in audio samples at 11025 per second: 45 / 2 = 22.5, so a
// column of 14 pixels is exactly 315 samples.
constexpr int Hell80SamplesPerTwoPixels = 45;
constexpr int Hell80SamplesPerColumn = Hell80Rows * Hell80SamplesPerTwoPixels / 2;

}  // namespace vestra
