/*
 * Keeps references to the settings, modes, folders, view, operator interface and clock, so each of
 * them must outlive the Receiver.
 */
#include "core/rx/Receiver.h"

namespace vestra {

Receiver::Receiver(Settings& settings, const OperatingModes& modes, const QString& programFolder,
                   const QString& userFolder, ViewInterface& view, OperatorInterface& op, const Clock& clock)
    : settings(settings),
      modes(modes),
      programFolder(programFolder),
      userFolder(userFolder),
      view(view),
      op(op),
      clock(clock)
{
}

}  // namespace vestra
