/*
 * Builds ADIF log text: a file header, and for each QSO a record of "<NAME:len>value" fields
 * ending in <EOR> and CR LF. AdifRecord cleans the typed frequency with AdifFrequency and looks up
 * its band only when the result reads as a number. Fields with empty values drop out of the
 * output.
 */
#include "core/aids/Adif.h"

#include <QRegularExpression>

namespace vestra {

namespace {

struct Band {
    const char* name;
    double lowMHz;
    double highMHz;
};

// The band enumeration of ADIF 3.1.4, edges included.
constexpr Band Bands[] = {
    {"2190m", 0.1357, 0.1378},
    {"630m", 0.472, 0.479},
    {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},
    {"80m", 3.5, 4.0},
    {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},
    {"30m", 10.1, 10.15},
    {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},
    {"15m", 21.0, 21.45},
    {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},
    {"6m", 50.0, 54.0},
    {"4m", 70.0, 71.0},
    {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},
    {"70cm", 420.0, 450.0},
    {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},
    {"13cm", 2300.0, 2450.0},
    {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},
    {"3cm", 10000.0, 10500.0},
    {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},
    {"4mm", 75500.0, 81000.0},
    {"2mm", 134000.0, 149000.0},
    {"1mm", 241000.0, 250000.0},
};

bool IsAdifNumber(const QString& text)
{
    // Accepts an optional minus and digits with at most one point, which may lead or trail:
    // "14.07", "14." and ".5" match; "", "." and "1,5" do not.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

}  // namespace

QByteArray AdifFileHeader(const QDateTime& created)
{
    const QDateTime utc = created.toUTC();
    return AdifFirstLine + AdifField(QStringLiteral("ADIF_VER"), AdifVersion) + "\r\n" +
           AdifField(QStringLiteral("PROGRAMID"), AdifProgramId) + "\r\n" +
           AdifField(QStringLiteral("PROGRAMVERSION"), QStringLiteral(VESTRA_VERSION)) + "\r\n" +
           AdifField(QStringLiteral("CREATED_TIMESTAMP"), utc.toString(QStringLiteral("yyyyMMdd HHmmss"))) + "\r\n" +
           QByteArrayLiteral("<EOH>\r\n");
}

QByteArray AdifField(const QString& name, const QString& value)
{
    if (value.isEmpty()) return {};
    const QByteArray bytes = value.toUtf8();
    // The length counts UTF-8 bytes, not characters, so the QTH "café" gives "<QTH:5>café".
    return '<' + name.toLatin1() + ':' + QByteArray::number(bytes.size()) + '>' + bytes;
}

QString AdifFrequency(const QString& typed)
{
    QString text = typed.trimmed();
    // A comma becomes a point, so "14,070" reads as 14.070. When the cleaned text is no number,
    // the text is returned exactly as typed, blanks included.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return IsAdifNumber(text) ? text : typed;
}

QString AdifBand(double megahertz)
{
    // Edges are inclusive and the first band in table order wins: 14.35 gives "20m", while 14.36
    // gives empty.
    for (const Band& band : Bands)
        if (megahertz >= band.lowMHz && megahertz <= band.highMHz) return QString::fromLatin1(band.name);
    return {};
}

QByteArray AdifRecord(const LogEntry& entry, const AdifMode& mode, const QDateTime& stamp)
{
    const QDateTime utc = stamp.toUTC();
    const QString frequency = AdifFrequency(entry.frequency);
    // A frequency that is no number gets an empty band, and an empty value writes no BAND field.
    const QString band = IsAdifNumber(frequency) ? AdifBand(frequency.toDouble()) : QString();
    return AdifField(QStringLiteral("CALL"), entry.call) + AdifField(QStringLiteral("NAME"), entry.name) +
           AdifField(QStringLiteral("QTH"), entry.qth) + AdifField(QStringLiteral("RST_RCVD"), entry.rstReceived) +
           AdifField(QStringLiteral("RST_SENT"), entry.rstSent) + AdifField(QStringLiteral("FREQ"), frequency) +
           AdifField(QStringLiteral("BAND"), band) + AdifField(QStringLiteral("MODE"), mode.mode) +
           AdifField(QStringLiteral("SUBMODE"), mode.submode) +
           AdifField(QStringLiteral("QSO_DATE"), utc.toString(QStringLiteral("yyyyMMdd"))) +
           AdifField(QStringLiteral("TIME_ON"), utc.toString(QStringLiteral("HHmmss"))) +
           AdifField(QStringLiteral("COMMENT"), entry.comments) + QByteArrayLiteral("<EOR>\r\n");
}

}  // namespace vestra
