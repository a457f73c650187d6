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

// ADIF MODE and SUBMODE of the mode in use when a QSO is logged.
struct AdifMode {
    QString mode = QStringLiteral("HELL");
    QString submode;  // empty: ADIF has none for it
};

// The first line of a new log file, before the header fields.
inline const QByteArray AdifFirstLine = QByteArrayLiteral("Created by VESTRA Hellschreiber\r\n");
inline const QString AdifVersion = QStringLiteral("3.1.4");
inline const QString AdifProgramId = QStringLiteral("VESTRA Hellschreiber");

// Written once at the top of a new log file: the first line, ADIF_VER,
// PROGRAMID, PROGRAMVERSION and CREATED_TIMESTAMP (UTC), then <EOH>.
QByteArray AdifFileHeader(const QDateTime& created);

// "<NAME:len>value" with the value as UTF-8 and len its length in bytes;
// nothing at all for an empty value.
QByteArray AdifField(const QString& name, const QString& value);

// One record, "<EOR>" and CR LF included. QSO_DATE and TIME_ON are the UTC
// reading of `stamp`, as ADIF requires whatever zone the clock shows.
QByteArray AdifRecord(const LogEntry& entry, const AdifMode& mode, const QDateTime& stamp);

// The ADIF band ("20m", "70cm") holding a frequency in MHz; empty outside
// every band.
QString AdifBand(double megahertz);

// The frequency field as loggers read it: a decimal comma becomes a point;
// text that is no number stays as typed.
QString AdifFrequency(const QString& typed);

}  // namespace vestra
