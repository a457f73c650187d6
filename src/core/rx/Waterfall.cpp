#include "core/rx/Waterfall.h"

#include "core/rx/Palette.h"
#include "core/rx/Analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vestra {

namespace {

constexpr QRgb TunedMarker = 0xFFFF0000;
constexpr QRgb EdgeMarker = 0xFF0099FF;

void SetPixel(QImage& image, int x, int y, QRgb c)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
}

}  // namespace

void DrawSpectrumColumn(SpectrumAnalyzer& analyzer, QImage& image, int first, float lower, float upper, float tuned,
                        int count)
{
    const int n = count - first;
    const int H = image.height();
    const int x = image.width() - 1;
    if (n <= 0 || H <= 0 || x < 0) return;

    const bool log = analyzer.logScale;
    for (int i = 0; i < n; ++i)
        analyzer.scaled[i] = log ? std::log(analyzer.magnitudes[first + i] + 1) : analyzer.magnitudes[first + i];
    const float e = log ? 27.0f : 0.1f;
    const uint32_t tint = analyzer.overload ? (log ? 0x010100u : 0x000001u) : 0x010101u;
    analyzer.overload = false;

    const float* s = analyzer.scaled.data();
    for (int row = 0; row < H; ++row) {
        const int a = std::max(n * (row - 1) / H, 0);
        const int b = n * row / H;
        const int c = std::min(n * (row + 1) / H, n - 1);
        const float level = e * 0.25f * s[a] + e * s[b] + e * 0.25f * s[c];
        int v = static_cast<int>(std::min(level, 1e6f));
        v = std::min(v * 2 / 3, 255);
        const uint32_t l = static_cast<uint32_t>(255 - v) * tint;
        SetPixel(image, x, H - row - 1, ToRgb(log ? 0xFFFFFF - l : l));
    }

    // Centred in the rows of one bin: half of the whole rows per bin, a
    // fraction when that is odd.
    const float halfBin = static_cast<float>(H / n) / 2;
    auto markerRow = [H, halfBin](float q) { return static_cast<int>(H - (q * H + halfBin) - 1); };
    SetPixel(image, x, markerRow(tuned), TunedMarker);
    SetPixel(image, x, markerRow(upper), EdgeMarker);
    SetPixel(image, x, markerRow(lower), EdgeMarker);

    for (int y = 0; y < H; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::memmove(line, line + 1, x * sizeof(QRgb));
    }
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
