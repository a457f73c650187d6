#include "core/terminal/Terminal.h"
#include "core/rx/Waterfall.h"

namespace vestra {

void Terminal::ApplyAgcRelease()
{
    for (AgcStage* stage : {&receive.AgcSingle, &receive.AgcDuploLow, &receive.AgcDuploHigh})
        stage->release = settings.AGCRelease;
}

void Terminal::ResizeWaterfallAnalyzer()
{
    constexpr int Default = 512;
    QStringList problems;
    if (!SpectrumAnalyzer::IsValidSize(settings.FFTSize)) {
        problems << QStringLiteral("FFTSize %1 is not a power of two from 2 to 4096; %2 is used.")
                        .arg(settings.FFTSize)
                        .arg(Default);
        settings.FFTSize = Default;
    }
    if (settings.FFTInterval < 1) {
        problems << QStringLiteral("FFTInterval %1 is not a positive number of samples; %2 is used.")
                        .arg(settings.FFTInterval)
                        .arg(Default);
        settings.FFTInterval = Default;
    }
    receive.WaterfallAnalyzer.Resize(settings.FFTSize);
    if (!problems.isEmpty())
        Operator().ShowMessage(problems.join(QLatin1Char('\n')), QStringLiteral("Settings"), MessageIcon::Warning);
}

void Terminal::LoadPalette(const QString& path)
{
    QString reason;
    if (ReadPaletteFile(path, receive.palette, &reason) == PaletteLoad::Damaged)
        Operator().ShowMessage(QStringLiteral("Cannot load the palette ") + path + QStringLiteral(": ") + reason +
                                   QStringLiteral("; the current colours are kept."),
                               QStringLiteral("Load palette"), MessageIcon::Error);
}

void Terminal::TuneByPosition(int y)
{
    const int height = receive.waterfall.height();
    if (height < 2) return;
    SetEditFreqText(QString::number(FrequencyAtRow(y, height)));
}

void Terminal::TuneToBiggestSignal()
{
    SetEditFreqText(QString::number(StrongestSignalFrequency(receive.WaterfallAnalyzer)));
}

void Terminal::TuneToCenterFrequency()
{
    SetEditFreqText(QString::number(settings.CenterFreq));
}

}  // namespace vestra
