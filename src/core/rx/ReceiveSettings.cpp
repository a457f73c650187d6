/*
 * Applies the settings to the receive chain: it loads each quadrature mixer's FIR filter from the
 * program folder, sets the PSK delay and smoother lengths, copies the AGC release into the AGC
 * stages, installs the slant factor, sizes the waterfall analyser and reads a palette. A setting
 * that is out of range is corrected in the settings themselves, and the correction is reported
 * through the operator interface. A filter or palette that cannot be loaded is reported, and the
 * chain goes on with what it already had.
 */
#include "core/rx/Receiver.h"

#include "core/rx/Waterfall.h"
#include "core/settings/Settings.h"
#include "core/terminal/OperatorInterface.h"

#include <algorithm>

namespace vestra {

void Receiver::LoadMixerFilter(QuadratureMixer& mixer)
{
    QString path;
    QString reason;
    // LoadFilter fills path and reason for the messages below. Only the damaged case shows the
    // reason.
    switch (mixer.LoadFilter(programFolder, settings.ComputerSpeed, &path, &reason)) {
        case ComplexFir::LoadResult::Loaded:
            return;
        case ComplexFir::LoadResult::Missing:
            op.ShowMessage(QStringLiteral("Cannot load the filter ") + path, QStringLiteral("Load FIR filter"),
                           MessageIcon::Error);
            return;
        case ComplexFir::LoadResult::Damaged:
            op.ShowMessage(QStringLiteral("Cannot load the filter ") + path + QStringLiteral(": ") + reason +
                               QStringLiteral("; the previous filter is kept."),
                           QStringLiteral("Load FIR filter"), MessageIcon::Error);
            return;
    }
}

void Receiver::LoadReceiveFilters()
{
    // Each mixer is loaded in turn. A failure is reported and does not stop the loads that follow.
    for (QuadratureMixer* mixer : {&chain.FeldMixer, &chain.DuploLowMixer, &chain.DuploHighMixer, &chain.Psk105Mixer,
                                   &chain.Psk245Mixer, &chain.CmtMixer, &chain.Hell80Mixer})
        LoadMixerFilter(*mixer);
}

void Receiver::SetPskSmoothing()
{
    // The preferences slider keeps PSKSmooth within 10..40; any other value
    // is taken at the nearer end rather than dividing by it.
    const int smooth = std::clamp(settings.PSKSmooth, 10, 40);
    chain.Psk105Delay.SetLength(53);
    // The clamp keeps the length from 52 down to 13. For example, a smooth of 20 gives 520 / 20 =
    // 26 samples.
    chain.Psk105Smoother.SetLength(520 / smooth);
    chain.Psk245Delay.SetLength(23);
    chain.Psk245Smoother.SetLength(20);
    chain.MsDuploDelay.SetLength(2);
    // Hell 80 compares the baseband with itself 9 samples back: the tones,
    // 150 Hz either side of the mixer, turn by a quarter turn in that time,
    // one each way.
    chain.Hell80Delay.SetLength(10);
}

void Receiver::ApplyAgcRelease()
{
    for (AgcStage* stage : {&chain.AgcSingle, &chain.AgcDuploLow, &chain.AgcDuploHigh})
        stage->release = settings.AGCRelease;
}

void Receiver::ApplySlantSetting()
{
    // The clamped factor is written back, so the setting that is saved is the one that was
    // applied.
    settings.SlantCorrection = std::clamp(settings.SlantCorrection, -MaxSlantCorrection, MaxSlantCorrection);
    // What was received under another factor would mislead the next measurement.
    chain.Slant.Clear();
    // A nonzero factor restarts the schedule's counter at 0. A factor of 0 switches the schedule
    // off.
    slant.Set(settings.SlantCorrection);
}

void Receiver::ResizeWaterfallAnalyzer()
{
    constexpr int Default = 512;
    QStringList problems;
    // An invalid size is replaced by 512 before Resize, so the analyser never receives it.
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
    // The analyser is resized on every call, even when the size has not changed.
    chain.WaterfallAnalyzer.Resize(settings.FFTSize);
    if (!problems.isEmpty())
        op.ShowMessage(problems.join(QLatin1Char('\n')), QStringLiteral("Settings"), MessageIcon::Warning);
}

void Receiver::LoadPalette(const QString& path)
{
    QString reason;
    // Only a damaged file is reported; any other result of ReadPaletteFile shows nothing.
    if (ReadPaletteFile(path, chain.palette, &reason) == PaletteLoad::Damaged)
        op.ShowMessage(QStringLiteral("Cannot load the palette ") + path + QStringLiteral(": ") + reason +
                           QStringLiteral("; the current colours are kept."),
                       QStringLiteral("Load palette"), MessageIcon::Error);
}

}  // namespace vestra
