#include "core/aids/Adif.h"

namespace vestra {

QByteArray AdifField(const QString& name, const QString& value)
{
    if (value.isEmpty()) return {};
    const QByteArray bytes = value.toUtf8();
    return '<' + name.toLatin1() + ':' + QByteArray::number(bytes.size()) + '>' + bytes;
}

QByteArray AdifRecord(const LogEntry& entry, const QDateTime& stamp)
{
    return AdifField(QStringLiteral("CALL"), entry.call) + AdifField(QStringLiteral("NAME"), entry.name) +
           AdifField(QStringLiteral("QTH"), entry.qth) + AdifField(QStringLiteral("RST_RCVD"), entry.rstReceived) +
           AdifField(QStringLiteral("RST_SENT"), entry.rstSent) + AdifField(QStringLiteral("FREQ"), entry.frequency) +
           AdifField(QStringLiteral("MODE"), QStringLiteral("HELL")) +
           AdifField(QStringLiteral("QSO_DATE"), stamp.toString(QStringLiteral("yyyyMMdd"))) +
           AdifField(QStringLiteral("TIME_ON"), stamp.toString(QStringLiteral("HHmm"))) +
           AdifField(QStringLiteral("COMMENT"), entry.comments) + QByteArrayLiteral("<EOR>\r\n");
}

}  // namespace vestra
