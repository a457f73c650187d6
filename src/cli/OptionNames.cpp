/*
 * Turns the command-line words for a mode and a Feld Hell speed into the values the commands use;
 * a name must match exactly, case included.
 */
#include "cli/OptionNames.h"

#include <iterator>

namespace vestra::cli {

int ModeByName(const QString& name)
{
    // A name's position in this list is the number returned, so "psk105" gives 1; the
    // static_assert keeps the list as long as ModeCount.
    static const char* const names[] = {"feld",  "psk105", "psk245", "fsk105",  "fsk245",
                                        "duplo", "cmt",    "cw",     "msduplo", "hell80"};
    static_assert(std::size(names) == ModeCount);
    for (int i = 0; i < ModeCount; ++i)
        if (name == QLatin1String(names[i])) return i;
    return -1;
}

std::optional<MsSpeed> FeldSpeedByName(const QString& name)
{
    // "normal" is Feld Hell at no meteor-scatter speed, hence MsSpeed::Disabled.
    if (name == QLatin1String("normal")) return MsSpeed::Disabled;
    if (name == QLatin1String("1/8x")) return MsSpeed::Eighth;
    if (name == QLatin1String("5x")) return MsSpeed::X5;
    if (name == QLatin1String("9x")) return MsSpeed::X9;
    return std::nullopt;
}

}  // namespace vestra::cli
