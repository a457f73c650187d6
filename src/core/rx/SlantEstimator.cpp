#include "core/rx/SlantEstimator.h"

#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

constexpr int MinColumns = 20;
// The best fold must stand out of the typical one by this much, or the
// record holds no text to measure (noise, a steady carrier).
constexpr double MinContrast = 2.0;

}  // namespace

double SlantEstimator::Stacking(double period) const
{
    const int rows = columnHeight;
    std::vector<double> sum(static_cast<size_t>(rows), 0.0);
    std::vector<int> n(static_cast<size_t>(rows), 0);
    const int first = (next - count + Capacity) % Capacity;
    const double rowsPerPixel = rows / period;
    double position = 0;  // row of the fold, 0 to rows
    for (int i = 0; i < count; ++i) {
        const int row = std::min(static_cast<int>(position), rows - 1);
        sum[static_cast<size_t>(row)] += pixels[static_cast<size_t>((first + i) % Capacity)];
        ++n[static_cast<size_t>(row)];
        position += rowsPerPixel;
        if (position >= rows) position -= rows;
    }
    double mean = 0;
    for (int r = 0; r < rows; ++r) mean += sum[static_cast<size_t>(r)];
    mean /= count;
    double spread = 0;
    for (int r = 0; r < rows; ++r) {
        if (n[static_cast<size_t>(r)] == 0) continue;
        const double d = sum[static_cast<size_t>(r)] / n[static_cast<size_t>(r)] - mean;
        spread += d * d * n[static_cast<size_t>(r)];
    }
    return spread / count;
}

std::optional<double> SlantEstimator::MeasureColumnError() const
{
    if (columnHeight < 2 || count < MinColumns * columnHeight) return std::nullopt;
    // Steps of a quarter pixel of drift over the whole record.
    const double step = 0.25 / count;
    std::vector<double> scores;
    double best = -1;
    double bestError = 0;
    for (double e = -SearchRange; e <= SearchRange; e += step) {
        const double s = Stacking(columnHeight * (1 + e));
        scores.push_back(s);
        if (s > best) {
            best = s;
            bestError = e;
        }
    }
    std::nth_element(scores.begin(), scores.begin() + static_cast<long>(scores.size() / 2), scores.end());
    const double typical = scores[scores.size() / 2];
    if (!(best > MinContrast * typical) || std::abs(bestError) > SearchRange - 2 * step) return std::nullopt;
    return bestError;
}

double SlantRatio(int n)
{
    if (n > 0) return (n + 1.0) / (n + 2.0);
    if (n < 0) return (-n + 1.0) / -n;
    return 1;
}

int SlantFactorFor(double columnError, int current)
{
    constexpr int Limit = 5000;
    // Processed samples per input sample that make the columns the strip's length.
    const double wanted = SlantRatio(current) / (1 + columnError);
    double n = 0;
    if (wanted < 1)
        n = (2 * wanted - 1) / (1 - wanted);
    else if (wanted > 1)
        n = -1 / (wanted - 1);
    else
        return 0;
    if (std::abs(n) > Limit) return 0;
    return static_cast<int>(std::lround(n));
}

}  // namespace vestra
