#pragma once

namespace vestra {

// PortAudio probes every ALSA plug-in and the JACK server when it starts;
// the libraries print each failed probe (dozens of lines) to stderr. This
// silences ALSA's library messages and JACK's error and info messages
// before PortAudio starts; the program's own errors still reach the
// operator. VESTRA_AUDIO_DEBUG=1 in the environment keeps them all.
void QuietAudioBackends();

}  // namespace vestra
