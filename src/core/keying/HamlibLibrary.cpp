/*
 * Loads the Hamlib shared library at run time with dlopen and resolves each needed function by
 * name with dlsym. Get does this once, through a function-local static, so every later caller
 * shares the same table or the same failure text.
 */
#include "core/keying/HamlibLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace vestra {

std::optional<HamlibLibrary> HamlibLibrary::Load(const char* file, QString* problem)
{
    // Never unloaded: a rig worker may outlive its owner to the process end.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *problem = QStringLiteral("the Hamlib library cannot be loaded (%1)").arg(QString::fromLocal8Bit(dlerror()));
        return std::nullopt;
    }
    bool complete = true;
    auto find = [&](const char* name, auto& function) {
        // Each symbol is cast to the exact pointer type of the field it fills.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        // Only the first missing function is named in problem; the remaining lookups still run.
        if (!function && complete)
            *problem =
                QStringLiteral("%1 lacks Hamlib's function %2").arg(QString::fromLocal8Bit(file), QLatin1String(name));
        complete = complete && function;
    };
    // Value-initialized, so every pointer starts null.
    HamlibLibrary f{};
    // Found like the others but kept out of the table: it is called only once, here.
    decltype(&rig_set_debug) setDebug = nullptr;
    find("rig_init", f.init);
    find("rig_open", f.open);
    find("rig_close", f.close);
    find("rig_cleanup", f.cleanup);
    find("rig_set_conf", f.setConf);
    find("rig_token_lookup", f.tokenLookup);
    find("rig_set_ptt", f.setPtt);
    find("rig_get_freq", f.getFreq);
    find("rig_get_mode", f.getMode);
    find("rig_strrmode", f.modeName);
    find("rigerror2", f.errorText);
    find("rig_set_debug", setDebug);
    if (!complete) return std::nullopt;
    setDebug(RIG_DEBUG_NONE);
    return f;
}

const HamlibLibrary* HamlibLibrary::Get(QString* problem)
{
    static QString loadProblem;
    // The language initializes a function-local static once, even with concurrent first callers.
    static const std::optional<HamlibLibrary> loaded = Load(VESTRA_HAMLIB_SONAME, &loadProblem);
    if (loaded) return &*loaded;
    // problem may be null when the caller does not want the reason.
    if (problem) *problem = loadProblem;
    return nullptr;
}

}  // namespace vestra
