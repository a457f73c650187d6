#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

namespace vestra {

class Clock;
class OperatorInterface;
struct Settings;

// The "Logged ADIF" message of the UDP protocol that loggers and mapping
// programs of digital-mode stations listen for: QDataStream, big endian,
// magic 0xadbccbda, schema, type 12, the sender's id and the ADIF text.
inline constexpr quint32 LoggedAdifMagic = 0xadbccbda;
inline constexpr quint32 LoggedAdifType = 12;
QByteArray LoggedAdifDatagram(const QString& id, const QByteArray& adif, quint32 schema = 2);

// The sender id in those messages.
inline const QString LoggedAdifId = QStringLiteral("VESTRA");

// Hands logged records to logging programs over UDP.
class NetworkLoggers : public QObject {
public:
    NetworkLoggers(const Settings& settings, const Clock& clock, OperatorInterface& op)
        : settings(settings), clock(clock), op(op)
    {
    }

    // Sends a record to the targets turned on in the settings: the record
    // alone as plain ADIF, and the record under a file header as a "Logged
    // ADIF" message. Never waits: an address goes out at once, a host name
    // once an asynchronous look-up has found it. A target that cannot be
    // reached is reported; the local log is not touched.
    void Send(const QByteArray& record);

private:
    void SendTo(const QString& host, int port, const QByteArray& datagram);
    void SendDatagram(const QHostAddress& address, const QString& host, int port, const QByteArray& datagram);
    void Report(const QString& host, int port, const QString& reason);

    const Settings& settings;
    const Clock& clock;
    OperatorInterface& op;
};

}  // namespace vestra
