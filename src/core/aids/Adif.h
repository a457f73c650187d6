#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vestra {

// The particulars of one QSO as the log window holds them.
struct LogEntry {
    QString call;
    QString name;
    QString qth;
    QString frequency;  // megahertz, as typed
    QString rstSent;
    QString rstReceived;
    QString comments;
};

// Written once at the top of a new log file.
inline const QByteArray AdifHeader = QByteArrayLiteral("Created by VESTRA Hellschreiber\r\n<EOH>\r\n");

// "<NAME:len>value" with the value as UTF-8 and len its length in bytes;
// nothing at all for an empty value.
QByteArray AdifField(const QString& name, const QString& value);

// One record, "<EOR>" and CR LF included; date and time are taken from
// `stamp` as it stands (UTC or local is the caller's choice).
QByteArray AdifRecord(const LogEntry& entry, const QDateTime& stamp);

}  // namespace vestra
