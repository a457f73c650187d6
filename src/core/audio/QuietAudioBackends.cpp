/*
 * Points ALSA and JACK message output at handlers that discard it, before PortAudio starts.
 */
#include "core/audio/QuietAudioBackends.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <cstring>

namespace vestra {

namespace {

void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void IgnoreJack(const char*) {}

}  // namespace

void QuietAudioBackends()
{
    const char* debug = std::getenv("VESTRA_AUDIO_DEBUG");
    // Only the exact value "1" skips this; an unset variable or any other value keeps the
    // libraries quiet.
    if (debug && std::strcmp(debug, "1") == 0) return;
    snd_lib_error_set_handler(IgnoreAlsa);
    jack_set_error_function(IgnoreJack);
    jack_set_info_function(IgnoreJack);
}

}  // namespace vestra
