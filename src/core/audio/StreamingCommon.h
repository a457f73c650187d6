#pragma once

#include "core/terminal/OperatorInterface.h"
#include "core/audio/WaveDevice.h"

#include <QString>

namespace vestra {

// Sound-card messages have an empty caption and a warning icon.
inline void ShowAudioMessage(OperatorInterface& op, const QString& text)
{
    op.ShowMessage(text, QString(), MessageIcon::Warning);
}

// One name and CR LF per device, in index order.
QString ListDevices(WaveDevice& device);

// Gives a returned buffer back: unprepares it and counts it down. A refused
// unprepare is reported, but the buffer is still counted down and freed: the
// device has already handed it back, and a count that never reaches zero
// would keep the device (and the transmitter) open for good.
void ReleaseBuffer(OperatorInterface& op, WaveDevice& device, WaveBufferPtr buffer, const QString& failure,
                   int& queued);

}  // namespace vestra
