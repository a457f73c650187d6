#pragma once

#include "core/rx/PictureRing.h"

#include <QImage>

#include <vector>

namespace vestra {

class SpectrumAnalyzer;

// Frequencies on the waterfall are normalised to 2756 Hz, half the
// half-rate sample rate.
constexpr float WaterfallTopHz = 2756;

// The waterfall picture: the newest column at the right edge and again one
// to its left, older columns further left. Kept as a ring of columns, each
// a row of the ring's image, so a new column is two copies of its pixels.
class WaterfallPicture {
public:
    WaterfallPicture(int width, int height, QRgb fill);
    // A new size: the picture is scaled to the new height (rows stay on
    // their frequencies) and kept against the right edge, the newest side;
    // new room on the left is black.
    void SetSize(int width, int height);
    // Adds `column` (height() pixels, top to bottom) as described above.
    void AddColumn(const QRgb* column);

    int width() const { return ring.height(); }
    int height() const { return ring.width(); }
    // The visible picture in order (made on demand from the ring).
    const QImage& Image() const { return lookers.Image(Ring()); }
    PictureRing Ring() const { return PictureRing{&ring, start, 0, true}; }
    PictureChanges TakeChanges() { return lookers.TakeChanges(); }

private:
    QImage ring;  // column-major: visible column x is ring row (x + start) mod width
    int start = 0;
    RingLookers lookers;
};

// Draws one column of `count - first` bins (from entry `first`), bottom to
// top, with the three marker lines (normalised frequencies), as the newest
// column of the picture. Clears the analyser's overload flag.
void DrawSpectrumColumn(SpectrumAnalyzer& analyzer, WaterfallPicture& picture, int first, float lower, float upper,
                        float tuned, int count);

// Frequency for a click at row y of a waterfall `height` rows tall, kept
// within 100..2700 Hz.
int FrequencyAtRow(int y, int height);

// Frequency of the strongest bin between the band edges; 2756 when all are 0.
int StrongestSignalFrequency(const SpectrumAnalyzer& analyzer);

}  // namespace vestra
