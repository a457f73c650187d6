#pragma once

#include <hamlib/rig.h>

#include <QString>

#include <optional>

namespace vestra {

// Hamlib's functions, from the library loaded on the first use. The library
// and the many it needs stay out of the start-up of every program that never
// reaches a rig, and a machine without it still runs everything else.
struct HamlibLibrary {
    decltype(&rig_init) init;
    decltype(&rig_open) open;
    decltype(&rig_close) close;
    decltype(&rig_cleanup) cleanup;
    decltype(&rig_set_conf) setConf;
    decltype(&rig_token_lookup) tokenLookup;
    decltype(&rig_set_ptt) setPtt;
    decltype(&rig_get_freq) getFreq;
    decltype(&rig_get_mode) getMode;
    decltype(&rig_strrmode) modeName;
    decltype(&rigerror2) errorText;

    // The library Hamlib was built as, loaded once (from any thread) with its
    // debug output silenced; null when it cannot be, with the reason in
    // `problem`.
    static const HamlibLibrary* Get(QString* problem);
    // Loads `file` (a name the dynamic loader looks up, or a path) and finds
    // the functions; on failure returns nothing and sets `problem`.
    static std::optional<HamlibLibrary> Load(const char* file, QString* problem);
};

}  // namespace vestra
