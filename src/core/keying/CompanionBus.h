#pragma once

#include <QString>

namespace vestra {

// The channel to companion programs: D-Bus signals on the session bus,
// emitted from the object path below with the interface below.
inline const QString CompanionPath = QStringLiteral("/VESTRA");
inline const QString CompanionInterface = QStringLiteral("org.vestra.Hellschreiber");

// The well-known bus name the terminal owns while it keys through the
// companion: the bus drops it when the process ends in any way, which tells
// the companion to release the transmitter.
inline const QString CompanionBusName = QStringLiteral("org.vestra.Hellschreiber");
void ClaimCompanionBusName();
void ReleaseCompanionBusName();

// Emits signal `name` with two 32-bit integers and returns once the bus has
// routed it to every listener. Without a session bus it does nothing.
void SendCompanionSignal(const QString& name, int first, int second);

}  // namespace vestra
