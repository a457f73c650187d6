#include "core/keying/CompanionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace vestra {

void SendCompanionSignal(const QString& name, int first, int second)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(CompanionPath, CompanionInterface, name);
    signal << first << second;
    if (!bus.send(signal)) return;
    // The bus handles one connection's messages in order: once it answers
    // this call, the signal has gone out to every listener, as a synchronous
    // broadcast would have.
    bus.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
        QDBus::Block, 2000);
}

void ClaimCompanionBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Taken already (another terminal): the companion still hears our
    // requests; only the notice of our end is lost.
    if (bus.isConnected()) bus.registerService(CompanionBusName);
}

void ReleaseCompanionBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) bus.unregisterService(CompanionBusName);
}

}  // namespace vestra
