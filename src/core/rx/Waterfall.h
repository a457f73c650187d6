#pragma once

#include <QImage>

namespace vestra {

class SpectrumAnalyzer;

// Frequencies on the waterfall are normalised to 2756 Hz, half the
// half-rate sample rate.
constexpr float WaterfallTopHz = 2756;

// Draws one column of `count - first` bins (from entry `first`) at the right
// edge, bottom to top, with the three marker lines (normalised frequencies),
// then shifts the picture one pixel left. Clears the analyser's overload flag.
void DrawSpectrumColumn(SpectrumAnalyzer& analyzer, QImage& image, int first, float lower, float upper, float tuned,
                        int count);

// Frequency for a click at row y of a waterfall `height` rows tall, kept
// within 100..2700 Hz.
int FrequencyAtRow(int y, int height);

// Frequency of the strongest bin between the band edges; 2756 when all are 0.
int StrongestSignalFrequency(const SpectrumAnalyzer& analyzer);

}  // namespace vestra
