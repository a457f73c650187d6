/*
 * Sends logged QSO records to logging programs over UDP. Send picks the targets enabled in
 * Settings: the bare record goes to one, and the record wrapped in a "Logged ADIF" datagram goes
 * to the other. SendTo sends literal addresses at once and resolves host names asynchronously.
 * SendDatagram writes through a short-lived socket. Report turns any failure into an operator
 * warning.
 */
#include "core/aids/NetworkLoggers.h"

#include "core/aids/Adif.h"
#include "core/settings/Settings.h"
#include "core/terminal/Clock.h"
#include "core/terminal/OperatorInterface.h"

#include <QDataStream>
#include <QHostAddress>
#include <QHostInfo>
#include <QIODevice>
#include <QUdpSocket>

namespace vestra {

QByteArray LoggedAdifDatagram(const QString& id, const QByteArray& adif, quint32 schema)
{
    QByteArray datagram;
    QDataStream out(&datagram, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // Schema 2 and 3 streams differ only in types this message does not use.
    out.setVersion(schema >= 3 ? QDataStream::Qt_5_4 : QDataStream::Qt_5_2);
    out << LoggedAdifMagic << schema << LoggedAdifType << id.toUtf8() << adif;
    return datagram;
}

void NetworkLoggers::Send(const QByteArray& record)
{
    const Settings& s = settings;
    // This target gets the record exactly as written to the file, with no header or framing.
    if (s.UdpAdifEnabled) SendTo(s.UdpAdifHost, s.UdpAdifPort, record);
    if (s.WsjtxLogEnabled)
        SendTo(s.WsjtxLogHost, s.WsjtxLogPort,
               LoggedAdifDatagram(LoggedAdifId, AdifFileHeader(clock.NowUtc()) + record));
}

void NetworkLoggers::SendTo(const QString& host, int port, const QByteArray& datagram)
{
    const QHostAddress address(host.trimmed());
    // A text that parses as an IP address skips the look-up entirely.
    if (!address.isNull()) {
        SendDatagram(address, host, port, datagram);
        return;
    }
    // Answered on this object's thread; dropped if the terminal has gone.
    QHostInfo::lookupHost(host.trimmed(), this, [this, host, port, datagram](const QHostInfo& info) {
        // host, port and datagram are captured by value because SendTo has returned by the time
        // the answer comes. Only the first resolved address is used.
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            Report(host, port, info.errorString());
            return;
        }
        SendDatagram(info.addresses().first(), host, port, datagram);
    });
}

void NetworkLoggers::SendDatagram(const QHostAddress& address, const QString& host, int port,
                                  const QByteArray& datagram)
{
    // A new unbound socket is made for each datagram. A failed or short write is reported with the
    // socket's own error text.
    QUdpSocket socket;
    if (socket.writeDatagram(datagram, address, static_cast<quint16>(port)) != datagram.size())
        Report(host, port, socket.errorString());
}

void NetworkLoggers::Report(const QString& host, int port, const QString& reason)
{
    op.ShowMessage(QStringLiteral("Cannot send the QSO to %1:%2: %3").arg(host).arg(port).arg(reason),
                   QStringLiteral("Logging"), MessageIcon::Warning);
}

}  // namespace vestra
