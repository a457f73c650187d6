/*
 * Helpers both directions share: listing a device's names and handing a returned buffer back.
 */
#include "core/audio/StreamingCommon.h"

namespace vestra {

QString ListDevices(WaveDevice& device)
{
    QString list;
    const int count = device.DeviceCount();
    // A device with no entries, such as NoWaveDevice, gives an empty string.
    for (int i = 0; i < count; ++i) list += device.DeviceName(i) + QStringLiteral("\r\n");
    return list;
}

void ReleaseBuffer(OperatorInterface& op, WaveDevice& device, WaveBufferPtr buffer, const QString& failure, int& queued)
{
    if (!device.Unprepare(*buffer)) ShowAudioMessage(op, failure);
    buffer.reset();
    --queued;
}

}  // namespace vestra
