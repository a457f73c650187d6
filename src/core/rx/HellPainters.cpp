/*
 * Turns demodulated values into colours and feeds them to the display. Each painter applies the
 * optional level and AGC stages and then the palette. FinishStep acts on each Step: it refreshes
 * the view, counts lines toward an automatic snapshot, and scrolls. The remaining members pass
 * size changes and images through to the display and the waterfall.
 */
#include "core/rx/Receiver.h"

#include "core/modes/OperatingModes.h"
#include "core/settings/Settings.h"
#include "core/terminal/ViewInterface.h"

#include <algorithm>

namespace vestra {

namespace {

QRgb PaletteColour(const Palette& palette, int v)
{
    return ToRgb(palette[std::clamp(v, 0, 255)]);
}

}  // namespace

void Receiver::FinishStep(const HellDisplay::Step& step)
{
    if (!step.columnComplete) return;
    // A finished column is shown before any scroll, and the view is told again after the scroll.
    view.HellImageChanged();
    if (step.scrollRows == 0) return;
    CheckAutoSnapshot(step.scrollRows);
    chain.display.Scroll(step.scrollRows);
    view.HellImageChanged();
}

void Receiver::PaintPixels(const int32_t* values, int n)
{
    // Only the amplitude modes: the decision modes paint 0..255 whatever the level.
    const bool amplitude = settings.AutoLevel && (modes.OperatingMode == ModeFeld || modes.OperatingMode == ModeCw);
    if (amplitude)
        chain.LevelSingle.SetPixelRate(11025.0 / std::max(modes.SamplesPerPixel, 1) * (settings.BigDisplay ? 2 : 1));
    // The slant is measured on Feld Hell text at its normal speed; the slant
    // dialog's one-second columns leave the record of that text alone.
    const bool slant = modes.OperatingMode == ModeFeld && modes.SamplesPerPixel == 45 && modes.RowsPerColumn == 14;
    const bool agc = settings.AGCEnabled;
    constexpr int Piece = 256;
    QRgb colours[Piece];
    for (int start = 0; start < n; start += Piece) {
        const int m = std::min(n - start, Piece);
        // Per value, the level stage runs first; the slant record then sees the levelled value
        // before AGC, and the palette comes last.
        for (int i = 0; i < m; ++i) {
            int v = values[start + i];
            if (amplitude) v = chain.LevelSingle.Process(v);
            if (slant) chain.Slant.Add(v, modes.RowsPerColumn, settings.BigDisplay);
            if (agc) v = chain.AgcSingle.Process(v);
            colours[i] = PaletteColour(chain.palette, v);
        }
        // Column by column: a finished column may scroll or snapshot the
        // picture before the next is painted.
        for (int i = 0; i < m;) {
            int used = 0;
            const HellDisplay::Step step = chain.display.PaintPixels(colours + i, m - i, settings.BigDisplay,
                                                                     modes.RowsPerColumn, settings.LineWrapping, &used);
            // Each call paints at least one pixel when any remain, so the loop always advances.
            i += used;
            FinishStep(step);
        }
    }
}

void Receiver::PaintPixelPair(int a, int b)
{
    if (settings.AutoLevel) {
        // 5512.5 / 45 = 122.5 pixel pairs per second, doubled in the big display.
        chain.LevelDuplo.SetPixelRate(5512.5 / 45 * (settings.BigDisplay ? 2 : 1));
        chain.LevelDuplo.ProcessPair(a, b);
    }
    if (settings.AGCEnabled) {
        a = chain.AgcDuploLow.Process(a);
        b = chain.AgcDuploHigh.Process(b);
    }
    FinishStep(chain.display.PaintPixelPair(PaletteColour(chain.palette, a), PaletteColour(chain.palette, b),
                                            settings.BigDisplay));
}

void Receiver::PaintCmtColumn()
{
    FinishStep(chain.display.PaintCmtColumn(chain.CmtAnalyzer.magnitudes.data() + CmtFirstBin));
}

void Receiver::CheckAutoSnapshot(int rows)
{
    HellDisplay& display = chain.display;
    // The count drops first and is then compared with the incoming line. With a 400-row picture
    // and 29-row lines it goes 371, 342, and so on down to 23. There the next line would exceed
    // what is left, so a snapshot is taken if enabled, and the count restarts at the height either
    // way.
    display.LinesUntilSnapshot -= rows;
    if (rows > display.LinesUntilSnapshot) {
        if (settings.AutoSaveBitmap) TakeSnapshot();
        display.LinesUntilSnapshot = display.ImageHeight;
    }
}

const QImage& Receiver::HellImage() const
{
    return chain.display.Image();
}

const QImage& Receiver::WaterfallImage() const
{
    return chain.waterfall.Image();
}

void Receiver::SetHellImageSize(int width, int height)
{
    chain.display.SetSize(width, height);
}

void Receiver::StartHellImage(int width, int height)
{
    chain.display.SetSize(width, height);
    // Unlike SetHellImageSize, this restarts the snapshot count at the new height.
    chain.display.LinesUntilSnapshot = chain.display.ImageHeight;
}

void Receiver::SetWaterfallImageSize(int width, int height)
{
    chain.waterfall.SetSize(width, height);
}

}  // namespace vestra
