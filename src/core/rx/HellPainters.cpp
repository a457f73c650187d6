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
    if (settings.AGCEnabled) v = receive.AgcSingle.Process(v);
    const QRgb c = PaletteColour(receive.palette, v);
    FinishStep(*this, receive.display.PaintPixel(c, settings.BigDisplay, RowsPerColumn, settings.LineWrapping));
}

void Terminal::PaintPixelPair(int a, int b)
{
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
