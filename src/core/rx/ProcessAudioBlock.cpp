#include "core/rx/Receiver.h"

#include "core/modes/OperatingModes.h"
#include "core/rx/Demodulators.h"
#include "core/rx/Waterfall.h"
#include "core/settings/Settings.h"
#include "core/terminal/OperatorInterface.h"
#include "core/terminal/ViewInterface.h"

#include <algorithm>

namespace vestra {

namespace {

// Largest deviation of the captured bytes from 128, and whether one touched
// the ends of the scale.
void MeasureInputLevel(ReceiveChain& rx, const uint8_t* bytes, int count)
{
    if (count <= 0) return;
    // On bytes, so that the loop runs on whole vectors.
    uint8_t low = 255, high = 0;
    for (int i = 0; i < count; ++i) {
        low = std::min(low, bytes[i]);
        high = std::max(high, bytes[i]);
    }
    rx.InputPeak = std::max({rx.InputPeak, 128 - low, high - 128});
    rx.InputClipped = rx.InputClipped || low == 0 || high == 255;
}

}  // namespace

void Receiver::FeedWaterfall(const uint8_t* samples, int len)
{
    SpectrumAnalyzer& analyzer = chain.WaterfallAnalyzer;
    analyzer.logScale = settings.FFTLog;
    const int n = analyzer.Size();
    // An interval of 0 would divide by zero: draw once per full buffer then.
    const int interval = settings.FFTInterval > 0 ? settings.FFTInterval : n;
    // A column is drawn where the write position is a multiple of the
    // interval: the next such position, found once per block rather than
    // by a division per sample.
    int nextColumnAt = 0;
    if (interval < n) {
        const int following = analyzer.WritePos() + 1;  // the first position checked
        nextColumnAt = (following + interval - 1) / interval * interval;
        if (nextColumnAt >= n) nextColumnAt = 0;
    }
    for (int i = 0; i < len;) {
        const int position = analyzer.WritePos();
        const int toColumn = nextColumnAt > position ? nextColumnAt - position : n - position + nextColumnAt;
        const int run = std::min(len - i, toColumn);
        analyzer.PushBytes(samples + i, run);
        i += run;
        if (analyzer.WritePos() != nextColumnAt) continue;
        nextColumnAt = nextColumnAt < n - interval ? nextColumnAt + interval : 0;
        analyzer.ComputeSpectrum();
        DrawSpectrumColumn(analyzer, chain.waterfall, n / 2, modes.SpectrumLowerMarker / WaterfallTopHz,
                           modes.SpectrumUpperMarker / WaterfallTopHz, settings.Frequency / WaterfallTopHz, n);
        view.WaterfallImageChanged();
    }
}

void Receiver::ProcessAudioBlock(const uint8_t* bytes, int count, bool fromCapture)
{
    if (!bytes || count < 0) count = 0;
    uint8_t* work = chain.workBuffer.data();
    if (fromCapture) MeasureInputLevel(chain, bytes, count);
    // A block larger than the work buffer is taken in work-buffer pieces.
    for (int offset = 0; count - offset >= 2; offset += ReceiveChain::MaxBlockBytes) {
        const int len = HalveRate(bytes + offset, std::min(count - offset, ReceiveChain::MaxBlockBytes), work);
        if (fromCapture && settings.FFTEnabled) FeedWaterfall(work, len);
        if (fromCapture || !modes.SatelliteMode) RunDemodulator(*this, work, len, fromCapture);
    }
    chain.StatusByteCount += count;
    if (chain.StatusByteCount > 11025) {
        // The level meter shows the peak of the second just gone.
        chain.ShownInputPeak = chain.InputPeak;
        chain.ShownInputClipped = chain.InputClipped;
        chain.InputPeak = 0;
        chain.InputClipped = false;
        if (onSecond) onSecond();
        chain.StatusByteCount = 0;
    }
}

}  // namespace vestra
