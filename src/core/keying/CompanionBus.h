#pragma once

#include <QString>

namespace vestra {

// The channel to companion programs: D-Bus signals on the session bus,
// emitted from the object path below with the interface below.
inline const QString CompanionPath = QStringLiteral("/VESTRA");
inline const QString CompanionInterface = QStringLiteral("org.vestra.Hellschreiber");

// Emits signal `name` with two 32-bit integers and returns once the bus has
// routed it to every listener. Without a session bus it does nothing.
void SendCompanionSignal(const QString& name, int first, int second);

}  // namespace vestra
