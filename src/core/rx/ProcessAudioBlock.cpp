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

}  // namespace

void Terminal::ProcessAudioBlock(const uint8_t* bytes, int count, bool fromCapture)
{
    if (!bytes || count < 0) count = 0;
    uint8_t* work = receive.workBuffer.data();
    // A block larger than the work buffer is taken in work-buffer pieces.
    for (int offset = 0; count - offset >= 2; offset += ReceiveChain::MaxBlockBytes) {
        const int len = HalveRate(bytes + offset, std::min(count - offset, ReceiveChain::MaxBlockBytes), work);
        if (fromCapture && settings.FFTEnabled) FeedWaterfall(*this, work, len);
        if (fromCapture || !SatelliteMode) RunDemodulator(*this, work, len, fromCapture);
    }
    receive.StatusByteCount += count;
    if (receive.StatusByteCount > 11025) {
        RefreshStatus();
        receive.StatusByteCount = 0;
    }
}

}  // namespace vestra
