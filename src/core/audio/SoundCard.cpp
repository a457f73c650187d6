/*
 * Builds the sound card over its collaborators, forwards state changes to an optional callback,
 * and opens a wave device, telling the operator why an open failed.
 */
#include "core/audio/SoundCard.h"

#include "core/audio/SoundDeviceHint.h"
#include "core/audio/StreamingCommon.h"

namespace vestra {

SoundCard::SoundCard(Settings& settings, Receiver& receiver, TransmitSource& source, Ptt& ptt, ViewInterface& view,
                     OperatorInterface& op, WaveDevice* capture, WaveDevice* playback)
    : streaming(*this, capture, playback),
      settings(settings),
      receiver(receiver),
      source(source),
      ptt(ptt),
      view(view),
      op(op)
{
}

void SoundCard::StateChanged()
{
    // With no callback set, a state change is simply dropped.
    if (onStateChanged) onStateChanged();
}

bool SoundCard::OpenDevice(WaveDevice& device, int index, WaveListener* events, const QString& noDevices)
{
    if (device.DeviceCount() < 1) {
        ShowAudioMessage(op, noDevices + NoSoundDevicesHint());
        return false;
    }
    // Either failure returns false, so callers such as StartTransmit leave their open flags unset.
    if (!device.Open(index, events)) {
        ShowAudioMessage(op, QStringLiteral("Can't open audio device"));
        return false;
    }
    return true;
}

}  // namespace vestra
