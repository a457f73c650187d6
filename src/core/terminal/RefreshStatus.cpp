/*
 * Fills the StatusModel from the sound, settings, mode and QSO state, then notifies the view,
 * which reads the model back through Status(). The two helpers build the input-meter and clock
 * texts apart from any terminal.
 */
#include "core/terminal/Terminal.h"

#include <QLocale>

#include <cmath>

namespace vestra {

QString InputLevelText(int peak)
{
    if (peak < 0) return QStringLiteral("In: --");
    // One step of 8 bits is 20 log10(1 / 128) = -42 dBFS; less is silence.
    if (peak == 0) return QStringLiteral("In: < -42 dBFS");
    // Peaks above 128 are clamped to full scale; e.g. 64 gives 20 log10(0.5) ≈ -6.02, rounded to
    // "In: -6 dBFS", and 128 gives "In: 0 dBFS".
    return QStringLiteral("In: %1 dBFS").arg(std::lround(20 * std::log10(std::min(peak, 128) / 128.0)));
}

QString ClockPanelText(const QDateTime& utc, const QLocale& locale)
{
    return locale.toString(utc, QStringLiteral("ddd d MMM - hh:mm:ss")) + QStringLiteral(" UTC");
}

void Terminal::RefreshStatus()
{
    StatusModel& s = status;
    // Receive wins when both running flags are set, and in either direction the start button of
    // the other one is the one enabled.
    if (sound.ReceiveRunning) {
        s.transmitStartEnabled = true;
        s.transmitStopEnabled = false;
        s.receiveStartEnabled = false;
        s.receiveStopEnabled = true;
        s.startRxDown = true;
        s.panels[0] = QStringLiteral("RX");
    } else if (sound.TransmitRunning) {
        s.receiveStartEnabled = true;
        s.receiveStopEnabled = false;
        s.startRxDown = false;
        s.transmitStartEnabled = false;
        s.transmitStopEnabled = true;
        // With exactly 4 buffers queued the panel reads "TX"; any other count is shown as what is
        // left, e.g. 2 gives "To go: 2".
        s.panels[0] = sound.PlaybackBuffersQueued == 4 ? QStringLiteral("TX")
                                                       : QStringLiteral("To go: %1").arg(sound.PlaybackBuffersQueued);
    } else {
        s.receiveStartEnabled = true;
        s.receiveStopEnabled = false;
        s.startRxDown = false;
        s.panels[0] = QStringLiteral("Paused");
    }

    s.logDown = settings.LogState;
    s.zoomDown = settings.BigDisplay;
    s.doubleDown = transmitter.DxMode;
    s.autoSaveChecked = settings.AutoSaveBitmap;
    s.pauseChecked = settings.PauseMode;

    // An out-of-range index, e.g. -1 or ModeCount, falls back to ModeFeld so the ModeTable lookup
    // stays in bounds.
    const int mode = (modes.OperatingMode >= 0 && modes.OperatingMode < ModeCount) ? modes.OperatingMode : ModeFeld;
    const ModeInfo& info = ModeTable[mode];
    // A mode without a menu caption leaves every mode item unchecked.
    s.checkedMode = info.menuCaption ? mode : -1;
    s.zoomEnabled = true;
    s.doubleEnabled = info.dxEnabled;
    s.agcEnabled = info.agcEnabled;
    // The "MS " prefix appears only for ModeFeld at meteor-scatter speed X5 or X9, never for other
    // modes.
    const bool msPrefix =
        mode == ModeFeld && (modes.MeteorScatter == MsSpeed::X5 || modes.MeteorScatter == MsSpeed::X9);
    s.panels[1] = QStringLiteral("Mode: ") + (msPrefix ? QStringLiteral("MS ") : QString()) +
                  QString::fromLatin1(info.statusText);

    s.panels[2] = QStringLiteral("Font: ") + settings.FontName;
    s.panels[3] = ClockPanelText(clock->NowUtc(), QLocale());
    s.agcDown = settings.AGCEnabled;
    s.panels[4] = qso.OtherCall.isEmpty()
                      ? QStringLiteral("Not in QSO")
                      : QStringLiteral("In QSO with: ") + qso.OtherCall + QLatin1Char(' ') + qso.OtherName;
    s.upperCase = settings.ForceUppercase;
    s.afcChecked = settings.AFC;
    s.autoLevelDown = settings.AutoLevel;
    s.inputLevel = InputLevelText(receiver.chain.ShownInputPeak);
    s.inputClipping = receiver.chain.ShownInputClipped;
    // Notified last, so the view reads a fully updated model.
    view->StatusChanged();
}

}  // namespace vestra
