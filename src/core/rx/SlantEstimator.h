#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vestra {

// Measures the slant of the Feld Hell strip: when the sender's and our
// sample clocks differ, a received column is a little longer or shorter than
// the strip's column, and the text leans. The estimator keeps the last
// pixels (intensities 0..255 in receive order) and finds the column length
// at which they stack best: folded on the true length, the rows that text
// leaves blank stay light and the inked rows dark; folded on a wrong one,
// the drift smears every row to the same grey.
//
// Resolution: over N pixels a relative length error e drifts the fold by
// N * e pixels, so the estimate is good to about one pixel over the whole
// record: 1 / N. With 20 s of Feld Hell (4900 pixels on the small display,
// 9800 on the big one) that is within 0.02 % of clock error; the tests hold
// it to 0.05 %, which leaves a drift below one pixel per 140 columns.
class SlantEstimator {
public:
    static constexpr int Capacity = 16384;  // pixels kept, the most recent
    static constexpr double SearchRange = 0.02;  // clock errors up to +-2 %

    // One pixel of a strip with `rows` pixels per column (the big display
    // doubles them). A change of column height starts a new record.
    void Add(int v, int rows, bool big)
    {
        const int height = big ? 2 * rows : rows;
        if (height != columnHeight) {
            Clear();
            columnHeight = height;
        }
        pixels[static_cast<size_t>(next)] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        next = (next + 1) % Capacity;
        if (count < Capacity) ++count;
    }
    void Clear()
    {
        count = 0;
        next = 0;
    }
    int Pixels() const { return count; }
    int ColumnHeight() const { return columnHeight; }

    // Relative excess of the received column length over the strip's (0.005
    // when the received columns are 0.5 % longer), or nothing when the record
    // is too short or shows no pattern that stacks.
    std::optional<double> MeasureColumnError() const;

private:
    // How well the record stacks on columns of `period` pixels: the spread
    // of the mean intensity over the rows.
    double Stacking(double period) const;

    std::vector<uint8_t> pixels = std::vector<uint8_t>(Capacity);
    int next = 0;
    int count = 0;
    int columnHeight = 0;
};

// The slant factor (the SlantCorrection setting) that straightens a strip
// whose columns measure `columnError` too long while `current` is in force;
// 0 when no correction within the factor's range (+-5000) is needed.
int SlantFactorFor(double columnError, int current);

// Samples processed per input sample under slant factor n: a positive n
// drops one sample after n + 1, a negative one repeats one after |n|.
double SlantRatio(int n);

}  // namespace vestra
