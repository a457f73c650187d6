#pragma once

#include "core/modes/ModeTable.h"

#include <QString>

#include <optional>

namespace vestra::cli {

// The mode names both commands take ("feld" … "hell80"), and the list of
// them for a message.
inline constexpr const char* ModeNameList = "feld psk105 psk245 fsk105 fsk245 duplo cmt cw msduplo hell80";
// The mode a name stands for; -1 for none.
int ModeByName(const QString& name);
// The Feld Hell speed a name stands for (normal, 1/8x, 5x, 9x).
std::optional<MsSpeed> FeldSpeedByName(const QString& name);

}  // namespace vestra::cli
