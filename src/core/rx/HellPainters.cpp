#include "core/terminal/Terminal.h"

#include <algorithm>

namespace vestra {

namespace {

void FinishStep(Terminal& t, const HellDisplay::Step& step)
{
    if (!step.columnComplete) return;
    t.View().HellImageChanged();
    if (step.scrollRows == 0) return;
    t.CheckAutoSnapshot(step.scrollRows);
    t.receive.display.Scroll(step.scrollRows);
    t.View().HellImageChanged();
}

QRgb PaletteColour(const Palette& palette, int v)
{
    return ToRgb(palette[std::clamp(v, 0, 255)]);
}

}  // namespace

void Terminal::PaintPixel(int v)
{
    // Only the amplitude modes: the decision modes paint 0..255 whatever the level.
    if (settings.AutoLevel && (OperatingMode == ModeFeld || OperatingMode == ModeCw)) {
        receive.LevelSingle.SetPixelRate(11025.0 / std::max(SamplesPerPixel, 1) * (settings.BigDisplay ? 2 : 1));
        v = receive.LevelSingle.Process(v);
    }
    // The slant is measured on Feld Hell text at its normal speed; the slant
    // dialog's one-second columns leave the record of that text alone.
    if (OperatingMode == ModeFeld && SamplesPerPixel == 45 && RowsPerColumn == 14)
        receive.Slant.Add(v, RowsPerColumn, settings.BigDisplay);
    if (settings.AGCEnabled) v = receive.AgcSingle.Process(v);
    const QRgb c = PaletteColour(receive.palette, v);
    FinishStep(*this, receive.display.PaintPixel(c, settings.BigDisplay, RowsPerColumn, settings.LineWrapping));
}

void Terminal::PaintPixelPair(int a, int b)
{
    if (settings.AutoLevel) {
        receive.LevelDuplo.SetPixelRate(5512.5 / 45 * (settings.BigDisplay ? 2 : 1));
        receive.LevelDuplo.ProcessPair(a, b);
    }
    if (settings.AGCEnabled) {
        a = receive.AgcDuploLow.Process(a);
        b = receive.AgcDuploHigh.Process(b);
    }
    FinishStep(*this, receive.display.PaintPixelPair(PaletteColour(receive.palette, a),
                                                     PaletteColour(receive.palette, b), settings.BigDisplay));
}

void Terminal::PaintCmtColumn()
{
    // Bins 240..271: index 256 is the tuned frequency.
    FinishStep(*this, receive.display.PaintCmtColumn(receive.CmtAnalyzer.magnitudes.data() + 240));
}

void Terminal::CheckAutoSnapshot(int rows)
{
    HellDisplay& display = receive.display;
    display.LinesUntilSnapshot -= rows;
    if (rows > display.LinesUntilSnapshot) {
        if (settings.AutoSaveBitmap) TakeSnapshot();
        display.LinesUntilSnapshot = display.ImageHeight;
    }
}

const QImage& Terminal::HellImage() const
{
    return receive.display.Image();
}

const QImage& Terminal::WaterfallImage() const
{
    return receive.waterfall.Image();
}

void Terminal::SetHellImageSize(int width, int height)
{
    receive.display.SetSize(width, height);
}

void Terminal::StartHellImage(int width, int height)
{
    receive.display.SetSize(width, height);
    receive.display.LinesUntilSnapshot = receive.display.ImageHeight;
}

void Terminal::SetWaterfallImageSize(int width, int height)
{
    receive.waterfall.SetSize(width, height);
}

}  // namespace vestra
