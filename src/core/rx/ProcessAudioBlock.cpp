#include "core/terminal/Terminal.h"
#include "core/rx/Demodulators.h"
#include "core/rx/Waterfall.h"

#include <algorithm>

namespace vestra {

namespace {

void FeedWaterfall(Terminal& t, const uint8_t* samples, int len)
{
    SpectrumAnalyzer& analyzer = t.receive.WaterfallAnalyzer;
    analyzer.logScale = t.settings.FFTLog;
    const int n = analyzer.Size();
    // An interval of 0 would divide by zero: draw once per full buffer then.
    const int interval = t.settings.FFTInterval > 0 ? t.settings.FFTInterval : n;
    for (int i = 0; i < len; ++i) {
        analyzer.Push(static_cast<float>(samples[i] - 128), 0);
        if (analyzer.WritePos() % interval != 0) continue;
        analyzer.ComputeSpectrum();
        DrawSpectrumColumn(analyzer, t.receive.waterfall, n / 2, t.SpectrumLowerMarker / WaterfallTopHz,
                           t.SpectrumUpperMarker / WaterfallTopHz, t.settings.Frequency / WaterfallTopHz, n);
        t.View().WaterfallImageChanged();
    }
}

// Largest deviation of the captured bytes from 128, and whether one touched
// the ends of the scale.
void MeasureInputLevel(ReceiveChain& rx, const uint8_t* bytes, int count)
{
    int low = 255, high = 0;
    for (int i = 0; i < count; ++i) {
        low = std::min<int>(low, bytes[i]);
        high = std::max<int>(high, bytes[i]);
    }
    if (count <= 0) return;
    rx.InputPeak = std::max({rx.InputPeak, 128 - low, high - 128});
    rx.InputClipped = rx.InputClipped || low == 0 || high == 255;
}

}  // namespace

void Terminal::ProcessAudioBlock(const uint8_t* bytes, int count, bool fromCapture)
{
    if (!bytes || count < 0) count = 0;
    uint8_t* work = receive.workBuffer.data();
    if (fromCapture) MeasureInputLevel(receive, bytes, count);
    // A block larger than the work buffer is taken in work-buffer pieces.
    for (int offset = 0; count - offset >= 2; offset += ReceiveChain::MaxBlockBytes) {
        const int len = HalveRate(bytes + offset, std::min(count - offset, ReceiveChain::MaxBlockBytes), work);
        if (fromCapture && settings.FFTEnabled) FeedWaterfall(*this, work, len);
        if (fromCapture || !SatelliteMode) RunDemodulator(*this, work, len, fromCapture);
    }
    receive.StatusByteCount += count;
    if (receive.StatusByteCount > 11025) {
        // The level meter shows the peak of the second just gone.
        receive.ShownInputPeak = receive.InputPeak;
        receive.ShownInputClipped = receive.InputClipped;
        receive.InputPeak = 0;
        receive.InputClipped = false;
        RefreshStatus();
        receive.StatusByteCount = 0;
    }
}

}  // namespace vestra
