#include "core/rx/Waterfall.h"

#include "core/rx/Analyzer.h"
#include "core/rx/Palette.h"
#include "core/rx/UpperVectorState.h"

#include <algorithm>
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

}  // namespace

WaterfallPicture::WaterfallPicture(int width, int height, QRgb fill)
    : ring(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
{
    ring.fill(fill);
}

void WaterfallPicture::SetSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == ring.width() && height == ring.height()) return;
    const QImage old = Image();
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(0xFF000000);
    const QImage scaled = old.height() == height ? old : old.scaled(old.width(), height);
    const int copy = std::min(width, scaled.width());
    for (int y = 0; y < height; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(resized.scanLine(y)) + (width - copy),
                    reinterpret_cast<const QRgb*>(scaled.constScanLine(y)) + (scaled.width() - copy),
                    copy * sizeof(QRgb));
    ring = resized;
    start = 0;
    lookers.Reset();
}

void WaterfallPicture::AddColumn(const QRgb* column)
{
    // The column goes where the right edge was (now one left of it) and
    // where the dropped leftmost column was (now the right edge).
    const int W = ring.width();
    const int previousEdge = (start + W - 1) % W;
    uchar* bits = ring.bits();
    const qsizetype stride = ring.bytesPerLine();
    const int H = ring.height();
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        line[previousEdge] = line[start] = column[y];
    }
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
    column.resize(static_cast<size_t>(H));

    const bool log = analyzer.logScale;
    for (int i = 0; i < n; ++i)
        analyzer.scaled[i] = log ? std::log(analyzer.magnitudes[first + i] + 1) : analyzer.magnitudes[first + i];
    ClearUpperVectorState();
    const float e = log ? 27.0f : 0.1f;
    const uint32_t tint = analyzer.overload ? (log ? 0x010100u : 0x000001u) : 0x010101u;
    analyzer.overload = false;

    const float* s = analyzer.scaled.data();
    // Row r shows bin n r / H smoothed with the bins of rows r - 1 and r + 1;
    // the quotient is stepped along instead of divided out per row. First
    // the levels, then the colours in a loop of vector code.
    thread_local std::vector<float> levels;
    levels.resize(static_cast<size_t>(H));
    const int wholeStep = n / H;
    const int restStep = n % H;
    int b = 0;     // n row / H
    int rest = 0;  // n row % H
    int a = 0;
    for (int row = 0; row < H; ++row) {
        const int carry = rest + restStep >= H ? 1 : 0;
        const int next = b + wholeStep + carry;
        const int c = std::min(next, n - 1);
        levels[static_cast<size_t>(row)] = e * 0.25f * s[a] + e * s[b] + e * 0.25f * s[c];
        a = b;
        b = next;
        rest += restStep - (carry ? H : 0);
    }
    const uint32_t flip = log ? 0xFFFFFFu : 0u;
    QRgb* out = column.data();
    for (int row = 0; row < H; ++row) {
        const int v = std::min(static_cast<int>(std::min(levels[static_cast<size_t>(row)], 1e6f)) * 2 / 3, 255);
        const uint32_t l = (static_cast<uint32_t>(255 - v) * tint) ^ flip;  // 0xFFFFFF - l when flipped
        out[H - row - 1] = ToRgb(l);
    }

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
