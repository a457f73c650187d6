#pragma once

#include "core/aids/Adif.h"
#include "core/modes/ModeTable.h"

namespace vestra {

// ADIF MODE and SUBMODE of an operating mode; the meteor-scatter speed
// picks the Feld Hell submode.
AdifMode AdifModeOf(int operatingMode, MsSpeed speed);

}  // namespace vestra
