/*
 * Turns a rig reading plus an audio offset into the signal's radio frequency and formats that
 * frequency for the log and the status bar.
 */
#include "core/aids/RigFrequency.h"

namespace vestra {

bool LowerSideband(const QString& rigMode)
{
    // Matches "LSB" and any mode ending in it, such as "PKTLSB", plus the reversed CW and RTTY
    // modes.
    return rigMode.endsWith(QLatin1String("LSB")) || rigMode == QLatin1String("CWR") ||
           rigMode == QLatin1String("RTTYR");
}

double SignalFrequencyHz(const RigReading& reading, double audioHz)
{
    return LowerSideband(reading.mode) ? reading.dialHz - audioHz : reading.dialHz + audioHz;
}

QString LogFrequencyText(const RigReading& reading, double audioHz)
{
    if (!reading.valid) return {};
    // A dial of 14070000 Hz in USB with a 1300 Hz tone gives "14.071300".
    return QString::number(SignalFrequencyHz(reading, audioHz) / 1e6, 'f', 6);
}

QString RigStatusText(const RigReading& reading)
{
    if (!reading.valid) return QStringLiteral("Rig: no reading");
    return QStringLiteral("%1 MHz %2").arg(QString::number(reading.dialHz / 1e6, 'f', 6), reading.mode);
}

}  // namespace vestra
