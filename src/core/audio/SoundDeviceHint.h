#pragma once

#include <QString>

namespace vestra {

// What to check when the system lists no sound device at all.
inline QString NoSoundDevicesHint()
{
    return QStringLiteral("No sound devices found \u2014 is PulseAudio or PipeWire running?");
}

}  // namespace vestra
