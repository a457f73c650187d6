#include "core/audio/SoundCard.h"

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
    if (onStateChanged) onStateChanged();
}

}  // namespace vestra
