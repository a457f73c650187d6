#pragma once

#include "core/keying/HamlibRig.h"

#include <QString>

namespace vestra {

// The radio frequency of a signal heard at `audioHz` with the rig's dial
// and sideband: dial + audio, or dial - audio on the lower sideband.
double SignalFrequencyHz(const RigReading& reading, double audioHz);

// The log's "MHz" field for that frequency ("14.071300"); empty without a
// reading.
QString LogFrequencyText(const RigReading& reading, double audioHz);

// The status bar's rig panel: dial in MHz and mode, or a note that the rig
// gives no reading.
QString RigStatusText(const RigReading& reading);

// True on the rig modes that receive the lower sideband.
bool LowerSideband(const QString& rigMode);

}  // namespace vestra
