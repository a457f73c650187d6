#include "core/rx/Waterfall.h"

#include "core/rx/Analyzer.h"
#include "core/rx/Palette.h"
#include "core/rx/VectorClones.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vestra {

namespace {

constexpr QRgb TunedMarker = 0xFFFF0000;
constexpr QRgb EdgeMarker = 0xFF0099FF;

void SetPixel(std::vector<QRgb>& column, int y, QRgb c)
{
    if (y >= 0 && y < static_cast<int>(column.size())) column[static_cast<size_t>(y)] = c;
}

// Natural logarithm of x >= 1 to within a few units in the last place,
// written so that the loop over the bins becomes vector code (the maths
// library takes a call per bin). The waterfall shows it in 256 levels.
inline float LogOfAtLeastOne(float x)
{
    const auto bits = std::bit_cast<uint32_t>(x);
    int exponent = static_cast<int>(bits >> 23) - 127;
    float m = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u);  // x / 2^exponent, 1 <= m < 2
    const bool high = m > 1.41421356f;
    m = high ? m * 0.5f : m;
    exponent += high ? 1 : 0;
    // log m = 2 atanh t, t = (m - 1) / (m + 1), |t| < 0.172: five terms of the series.
    const float t = (m - 1) / (m + 1);
    const float t2 = t * t;
    const float series = t * (2 + t2 * (2.0f / 3 + t2 * (2.0f / 5 + t2 * (2.0f / 7 + t2 * (2.0f / 9)))));
    return static_cast<float>(exponent) * 0.693147181f + series;
}

// Row r shows bin own[r] = n r / H smoothed with the bins of rows r - 1 and
// r + 1 (row 0 with bin 0, the top row with bin n - 1). Worked out once per
// bin count and height (the quotient stepped along), not per column.
struct RowBins {
    int bins = 0;
    int rows = 0;
    std::vector<int> own;
};

const RowBins& BinsOfRows(int n, int H)
{
    thread_local RowBins cache;
    if (cache.bins == n && cache.rows == H) return cache;
    cache.bins = n;
    cache.rows = H;
    cache.own.resize(static_cast<size_t>(H));
    const int wholeStep = n / H;
    const int restStep = n % H;
    int b = 0;     // n row / H
    int rest = 0;  // n row % H
    for (size_t row = 0; row < static_cast<size_t>(H); ++row) {
        const int carry = rest + restStep >= H ? 1 : 0;
        cache.own[row] = b;
        b += wholeStep + carry;
        rest += restStep - (carry ? H : 0);
    }
    return cache;
}

// scaled[i] = log(magnitudes[i] + 1).
VESTRA_VECTOR_CLONES void LogOfBins(const float* magnitudes, int n, float* scaled)
{
    for (int i = 0; i < n; ++i) scaled[i] = LogOfAtLeastOne(magnitudes[i] + 1);
}

// The column's colours, top row first: e times the smoothed bins of each
// row, two thirds of that in the tint, inverted (`flip`) on the log scale.
// `rowBins` has room for H + 2 entries: each row's bin is fetched once, with
// its neighbours on either side, so the smoothing reads whole vectors.
VESTRA_VECTOR_CLONES void PaintLevels(const float* s, const RowBins& bins, int H, float e, uint32_t tint, uint32_t flip,
                                      float* rowBins, QRgb* column)
{
    const int* own = bins.own.data();
    rowBins[0] = s[0];
    for (int row = 0; row < H; ++row) rowBins[row + 1] = s[own[row]];
    rowBins[H + 1] = s[bins.bins - 1];
    for (int row = 0; row < H; ++row) {
        const float level = e * 0.25f * rowBins[row] + e * rowBins[row + 1] + e * 0.25f * rowBins[row + 2];
        const int v = std::min(static_cast<int>(std::min(level, 1e6f)) * 2 / 3, 255);
        const uint32_t l = (static_cast<uint32_t>(255 - v) * tint) ^ flip;  // 0xFFFFFF - l when flipped
        column[H - row - 1] = ToRgb(l);
    }
}

}  // namespace

WaterfallPicture::WaterfallPicture(int width, int height, QRgb fill)
    : ring(std::max(height, 1), std::max(width, 1), QImage::Format_RGB32)
{
    ring.fill(fill);
}

void WaterfallPicture::SetSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == this->width() && height == this->height()) return;
    const QImage old = Image();
    const QImage scaled = old.height() == height ? old : old.scaled(old.width(), height);
    QImage resized(height, width, QImage::Format_RGB32);
    resized.fill(0xFF000000);
    const int copy = std::min(width, scaled.width());
    for (int x = 0; x < copy; ++x) {
        auto* to = reinterpret_cast<QRgb*>(resized.scanLine(width - copy + x));
        const int from = scaled.width() - copy + x;
        for (int y = 0; y < height; ++y) to[y] = reinterpret_cast<const QRgb*>(scaled.constScanLine(y))[from];
    }
    ring = resized;
    start = 0;
    lookers.Reset();
}

void WaterfallPicture::AddColumn(const QRgb* column)
{
    // The column goes where the right edge was (now one left of it) and
    // where the dropped leftmost column was (now the right edge).
    const int W = width();
    const int previousEdge = (start + W - 1) % W;
    const size_t bytes = static_cast<size_t>(height()) * sizeof(QRgb);
    uchar* bits = ring.bits();
    const qsizetype stride = ring.bytesPerLine();
    std::memcpy(bits + previousEdge * stride, column, bytes);
    std::memcpy(bits + start * stride, column, bytes);
    start = (start + 1) % W;
    lookers.Scrolled(1, 0);
    lookers.Painted(W - 2, W - 1);
}

void DrawSpectrumColumn(SpectrumAnalyzer& analyzer, WaterfallPicture& picture, int first, float lower, float upper,
                        float tuned, int count)
{
    const int n = count - first;
    const int H = picture.height();
    if (n <= 0 || H <= 0) return;
    thread_local std::vector<QRgb> column;
    thread_local std::vector<float> rowBins;
    column.resize(static_cast<size_t>(H));
    rowBins.resize(static_cast<size_t>(H) + 2);

    const bool log = analyzer.logScale;
    if (log)
        LogOfBins(analyzer.magnitudes.data() + first, n, analyzer.scaled.data());
    else
        std::copy_n(analyzer.magnitudes.data() + first, n, analyzer.scaled.data());
    const float e = log ? 27.0f : 0.1f;
    const uint32_t tint = analyzer.overload ? (log ? 0x010100u : 0x000001u) : 0x010101u;
    analyzer.overload = false;
    const RowBins& bins = BinsOfRows(n, H);
    PaintLevels(analyzer.scaled.data(), bins, H, e, tint, log ? 0xFFFFFFu : 0u, rowBins.data(), column.data());

    // Centred in the rows of one bin: half of the whole rows per bin, a
    // fraction when that is odd.
    const float halfBin = static_cast<float>(H / n) / 2;
    auto markerRow = [H, halfBin](float q) { return static_cast<int>(H - (q * H + halfBin) - 1); };
    SetPixel(column, markerRow(tuned), TunedMarker);
    SetPixel(column, markerRow(upper), EdgeMarker);
    SetPixel(column, markerRow(lower), EdgeMarker);
    picture.AddColumn(column.data());
}

int FrequencyAtRow(int y, int height)
{
    if (height < 2) return 100;
    const int f = ((height - 1) - (y + 1)) * 2756 / (height - 1);
    return std::clamp(f, 100, 2700);
}

int StrongestSignalFrequency(const SpectrumAnalyzer& analyzer)
{
    const int half = analyzer.Size() / 2;
    float best = 0;
    int bestIndex = 0;
    for (int i = 10; i < half - 10; ++i)
        if (analyzer.magnitudes[i] > best) {
            best = analyzer.magnitudes[i];
            bestIndex = i;
        }
    return static_cast<int>((half - bestIndex) * 2756.25 / half);
}

}  // namespace vestra
