/*
 * Checks ADIF output on its own terms. ReadAdif splits the raw bytes into an optional header and
 * records, collecting structural problems instead of stopping at the first one where it can.
 * AdifRecordProblems then checks each record against per-field rules, required fields, the submode
 * for its mode, and FREQ against BAND. AdifHeaderProblems checks the version, program fields and
 * creation timestamp. The band table and the date, time and number validators are shared by these
 * checks.
 */
#pragma once

// An ADIF reader and field-rule checker of the tests' own, written from the
// ADIF definition and not from the program's writer: loggers read what it
// accepts.

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

namespace vestra::test {

using AdifFields = QMap<QString, QString>;  // upper-case name -> value

struct AdifFile {
    // This is false when the input starts with '<', in which case records begin at once.
    bool hasHeader = false;
    QByteArray headerText;  // what comes before the first field of the header
    AdifFields header;
    std::vector<AdifFields> records;
    QStringList problems;  // malformed tags, bad lengths, fields after the last <EOR>
};

// Reads "<NAME:LENGTH[:TYPE]>data" tags; LENGTH counts bytes. A file whose
// first character is not "<" has a header ending in <EOH>.
inline AdifFile ReadAdif(const QByteArray& bytes)
{
    AdifFile file;
    AdifFields current;
    // An empty input also counts as having a header and ends with a 'no <EOH>' problem.
    bool inHeader = !bytes.startsWith('<');
    file.hasHeader = inHeader;
    qsizetype i = 0;
    if (inHeader) {
        const qsizetype lt = bytes.indexOf('<');
        // With no '<' at all, every byte is header text.
        file.headerText = bytes.left(lt < 0 ? bytes.size() : lt);
    }
    while (true) {
        const qsizetype open = bytes.indexOf('<', i);
        if (open < 0) break;
        const qsizetype close = bytes.indexOf('>', open);
        if (close < 0) {
            file.problems << QStringLiteral("unclosed tag at %1").arg(open);
            break;
        }
        // The tag is read as Latin-1 and split on ':' into name, length and optional type. The
        // name is upper-cased, so every later lookup uses upper case.
        const QString tag = QString::fromLatin1(bytes.mid(open + 1, close - open - 1));
        const QStringList parts = tag.split(QLatin1Char(':'));
        const QString name = parts[0].toUpper();
        i = close + 1;
        if (parts.size() == 1) {
            // A tag without a length is a marker. <EOH> is accepted only in the header and <EOR>
            // only after it. Any other marker, or one out of place, is a problem.
            if (name == QLatin1String("EOH") && inHeader) {
                file.header = current;
                inHeader = false;
            } else if (name == QLatin1String("EOR") && !inHeader) {
                file.records.push_back(current);
            } else {
                file.problems << QStringLiteral("unexpected <%1>").arg(tag);
            }
            // The pending fields are cleared after every marker, so fields before a misplaced one
            // are dropped rather than carried into the next record.
            current.clear();
            continue;
        }
        bool ok = false;
        const int length = parts[1].toInt(&ok);
        // Reading stops on a non-numeric or negative length, more than three parts, or data
        // running past the end. For example, a final <CALL:9>F5XYZ fails because 9 bytes are not
        // there.
        if (!ok || length < 0 || parts.size() > 3 || i + length > bytes.size()) {
            file.problems << QStringLiteral("bad tag <%1>").arg(tag);
            break;
        }
        // A repeated field is reported, and the later value is kept.
        if (current.contains(name)) file.problems << QStringLiteral("repeated %1").arg(name);
        // LENGTH counts bytes, so the slice is taken before UTF-8 decoding; a two-byte character
        // uses 2 of the length.
        current[name] = QString::fromUtf8(bytes.mid(i, length));
        i += length;
    }
    // Fields after the last <EOR> form no record and are reported.
    if (!current.isEmpty()) file.problems << QStringLiteral("fields after the last <EOR>");
    if (inHeader) file.problems << QStringLiteral("no <EOH>");
    return file;
}

// ADIF's band edges in MHz, for the few bands the tests use and their
// neighbours.
struct AdifBandEdge {
    const char* band;
    double low, high;
};
// The edges are inclusive in the FREQ check, so 14.35 counts as 20m.
inline constexpr AdifBandEdge AdifBandEdges[] = {
    {"160m", 1.8, 2.0},   {"80m", 3.5, 4.0},       {"60m", 5.06, 5.45},    {"40m", 7.0, 7.3},     {"30m", 10.1, 10.15},
    {"20m", 14.0, 14.35}, {"17m", 18.068, 18.168}, {"15m", 21.0, 21.45},   {"12m", 24.89, 24.99}, {"10m", 28.0, 29.7},
    {"6m", 50.0, 54.0},   {"2m", 144.0, 148.0},    {"70cm", 420.0, 450.0},
};

inline bool ValidDate(const QString& v)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (!digits.match(v).hasMatch()) return false;
    const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    // Eight digits must also form a real calendar day, and years before 1930 are refused.
    return d.isValid() && d.year() >= 1930;
}

inline bool ValidTime(const QString& v)
{
    // Four or six digits are read as HHmm or HHmmss, so '2460' fails as a time.
    static const QRegularExpression digits(QStringLiteral("^\\d{4}(\\d{2})?$"));
    return digits.match(v).hasMatch() &&
           QTime::fromString(v, v.size() == 4 ? QStringLiteral("HHmm") : QStringLiteral("HHmmss")).isValid();
}

inline bool ValidNumber(const QString& v)
{
    // This accepts an optional minus and digits with an optional fraction ('14.' too), or a bare
    // fraction ('.5'). Exponents and a '+' sign fail.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(v).hasMatch();
}

// ADIF's submodes of the two modes the terminal logs.
inline bool ValidSubmode(const QString& mode, const QString& submode)
{
    static const QStringList hell = {QStringLiteral("FMHELL"),  QStringLiteral("FSKHELL"),  QStringLiteral("HELL80"),
                                     QStringLiteral("HELLX5"),  QStringLiteral("HELLX9"),   QStringLiteral("HFSK"),
                                     QStringLiteral("PSKHELL"), QStringLiteral("SLOWHELL"), QStringLiteral("FSKH105"),
                                     QStringLiteral("FSKH245")};
    // Any mode other than HELL or CW allows no submode.
    if (mode == QLatin1String("HELL")) return hell.contains(submode);
    if (mode == QLatin1String("CW")) return submode == QLatin1String("PCW");
    return false;
}

// What breaks ADIF's rules in one record; empty when a logger takes it as is.
inline QStringList AdifRecordProblems(const AdifFields& r)
{
    using Rule = std::function<bool(const QString&)>;
    // Free text must be non-empty and on one line.
    const auto anyText = [](const QString& v) { return !v.isEmpty() && !v.contains(QLatin1Char('\n')); };
    const QMap<QString, Rule> rules = {
        {QStringLiteral("CALL"),
         [](const QString& v) { return QRegularExpression(QStringLiteral("^[A-Z0-9/]+$")).match(v).hasMatch(); }},
        {QStringLiteral("NAME"), anyText},
        {QStringLiteral("QTH"), anyText},
        {QStringLiteral("RST_RCVD"), anyText},
        {QStringLiteral("RST_SENT"), anyText},
        {QStringLiteral("COMMENT"), anyText},
        {QStringLiteral("FREQ"), ValidNumber},
        {QStringLiteral("BAND"),
         [](const QString& v) {
             for (const AdifBandEdge& b : AdifBandEdges)
                 if (v.compare(QLatin1String(b.band), Qt::CaseInsensitive) == 0) return true;
             return false;
         }},
        {QStringLiteral("MODE"),
         [](const QString& v) { return v == QLatin1String("HELL") || v == QLatin1String("CW"); }},
        {QStringLiteral("SUBMODE"), anyText},
        {QStringLiteral("QSO_DATE"), ValidDate},
        {QStringLiteral("TIME_ON"), ValidTime},
    };
    QStringList problems;
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        // A field without a rule is reported as unknown.
        if (!rules.contains(it.key()))
            problems << QStringLiteral("unknown field %1").arg(it.key());
        else if (!rules[it.key()](it.value()))
            problems << QStringLiteral("%1 '%2' breaks its rule").arg(it.key(), it.value());
    }
    for (const char* required : {"CALL", "QSO_DATE", "TIME_ON", "MODE"})
        if (!r.contains(QLatin1String(required))) problems << QStringLiteral("no %1").arg(QLatin1String(required));
    // operator[] on the const map yields an empty string for a missing MODE, which ValidSubmode
    // refuses.
    if (r.contains(QStringLiteral("SUBMODE")) && !ValidSubmode(r[QStringLiteral("MODE")], r[QStringLiteral("SUBMODE")]))
        problems << QStringLiteral("SUBMODE %1 is not one of MODE %2")
                        .arg(r[QStringLiteral("SUBMODE")], r[QStringLiteral("MODE")]);
    // This check runs only when FREQ is present and numeric: value() gives an empty string for a
    // missing FREQ, and ValidNumber refuses it.
    if (r.contains(QStringLiteral("BAND")) && ValidNumber(r.value(QStringLiteral("FREQ")))) {
        const double mhz = r[QStringLiteral("FREQ")].toDouble();
        bool inside = false;
        // inside is set only by a matching band, so an unknown BAND is also reported as outside.
        // For example, FREQ 14.070 with BAND 20m lies within 14.0–14.35 and passes.
        for (const AdifBandEdge& b : AdifBandEdges)
            if (r[QStringLiteral("BAND")].compare(QLatin1String(b.band), Qt::CaseInsensitive) == 0)
                inside = mhz >= b.low && mhz <= b.high;
        if (!inside) problems << QStringLiteral("FREQ %1 is outside BAND %2").arg(mhz).arg(r[QStringLiteral("BAND")]);
    }
    return problems;
}

// What breaks ADIF's rules in a header.
inline QStringList AdifHeaderProblems(const AdifFile& f)
{
    QStringList problems;
    if (!f.hasHeader) return {QStringLiteral("no header")};
    static const QRegularExpression version(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch v = version.match(f.header.value(QStringLiteral("ADIF_VER")));
    // The version is packed as major·10000 + minor·100 + patch. So 3.1.4 gives 30104, 3.1.10 gives
    // 30110 and passes, and 3.0.9 gives 30009 and fails. A missing ADIF_VER is empty and fails the
    // pattern.
    if (!v.hasMatch() || v.captured(1).toInt() * 10000 + v.captured(2).toInt() * 100 + v.captured(3).toInt() < 30104)
        problems
            << QStringLiteral("ADIF_VER '%1' is not 3.1.4 or later").arg(f.header.value(QStringLiteral("ADIF_VER")));
    for (const char* name : {"PROGRAMID", "PROGRAMVERSION"})
        if (f.header.value(QLatin1String(name)).isEmpty()) problems << QStringLiteral("no %1").arg(QLatin1String(name));
    const QString stamp = f.header.value(QStringLiteral("CREATED_TIMESTAMP"));
    const QStringList parts = stamp.split(QLatin1Char(' '));
    // The stamp must be a valid date, exactly one space, and a valid six-digit time.
    if (parts.size() != 2 || !ValidDate(parts[0]) || parts[1].size() != 6 || !ValidTime(parts[1]))
        problems << QStringLiteral("CREATED_TIMESTAMP '%1' is not YYYYMMDD HHMMSS").arg(stamp);
    return problems;
}

}  // namespace vestra::test
