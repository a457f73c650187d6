/*
 * Keeps a settings file as its raw key=value lines together with a table of registered entries,
 * each pointing at a program variable of one type. Load reads the lines and then fills every
 * registered variable from its key, or from its default. Save writes every variable back into the
 * lines and rewrites the whole file. Lines whose keys were never registered pass through Load and
 * Save unchanged. Keys match without regard to case, and every entry must be added before Load.
 */
#include "core/settings/Options.h"

#include "core/text/TextEncoding.h"
#include "core/text/TextReading.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace vestra {

namespace {

// A comma is taken as the decimal point, so "2,5" gives 2.5. Infinite and NaN results are
// rejected.
bool ParseFloatSetting(const QString& text, double* value)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);  // QString::toDouble uses the C locale
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Fifteen significant digits let a double read back as it was written, so 0.1 is saved as "0.1".
QString FormatFloatSetting(double v) { return QString::number(v, 'g', 15); }

}  // namespace

void TOptions::Add(const QString& key, TOptionType type, const QString& defaultText, void* variable)
{
    // Capacity is a fixed limit on the number of entries, and Count only grows.
    Q_ASSERT(Count < Capacity);
    Entries[Count] = TOptionEntry{key, type, variable, defaultText};
    ++Count;
}

int TOptions::IndexOfKey(const QString& key) const
{
    // Finds the first line whose text before its first '=' equals the key, ignoring case. Lines
    // without '=' are skipped, and -1 means no line matched.
    for (int i = 0; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TOptions::ValueOf(const QString& key) const
{
    const int i = IndexOfKey(key);
    if (i < 0)
        return {};
    const QString& line = Lines[i];
    // The value is everything after the first '=', so a value may itself contain '='.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TOptions::AssignValue(const QString& key, const QString& text)
{
    const int i = IndexOfKey(key);
    // An empty text removes the key's line instead of writing "key=". The next Load then takes the
    // default, as it does for a missing key.
    if (text.isEmpty()) {
        if (i >= 0)
            Lines.removeAt(i);
        return;
    }
    // A replaced line keeps its place but takes this key's spelling; a new key is appended at the
    // end.
    const QString line = key + QLatin1Char('=') + text;
    if (i >= 0)
        Lines[i] = line;
    else
        Lines << line;
}

QStringList TOptions::Load()
{
    QStringList problems;
    // The lines are cleared first, so a missing or unreadable file leaves every variable at its
    // default. Only an unreadable file is reported.
    Lines.clear();
    QFile file(FileName);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : SplitLines(file.readAll())) Lines << DecodeSettingsLine(line);
        else
            problems << QStringLiteral("Cannot read the settings file %1: %2; defaults are used.")
                            .arg(FileName, file.errorString());
    }

    for (int k = 0; k < Count; ++k) {
        const TOptionEntry& e = Entries[k];
        QString value = ValueOf(e.Key);
        // A key that is missing and a key with an empty value both fall back to the default.
        if (value.isEmpty())
            value = e.Default;
        switch (e.Type) {
        case otInteger:
            *static_cast<int*>(e.Variable) = LeadingInteger(value);
            break;
        case otOnOff:
            *static_cast<bool*>(e.Variable) = value == QLatin1String("on");
            break;
        case otText:
            *static_cast<QString*>(e.Variable) = value;
            break;
        case otDouble:
        case otFloat: {
            double v = 0;
            // The bad text is reported and the default is parsed instead. If the default is not a
            // number either, v stays 0.
            if (!ParseFloatSetting(value, &v)) {
                problems << QStringLiteral("The setting %1 holds \"%2\", which is not a number; %3 is used.")
                                .arg(e.Key, value, e.Default);
                ParseFloatSetting(e.Default, &v);
            }
            if (e.Type == otDouble)
                *static_cast<double*>(e.Variable) = v;
            else
                *static_cast<float*>(e.Variable) = static_cast<float>(v);
            break;
        }
        }
    }
    return problems;
}

bool TOptions::Save(QString* error)
{
    for (int k = 0; k < Count; ++k) {
        const TOptionEntry& e = Entries[k];
        QString text;
        switch (e.Type) {
        case otInteger:
            text = QString::number(*static_cast<const int*>(e.Variable));
            break;
        case otOnOff:
            text = *static_cast<const bool*>(e.Variable) ? QStringLiteral("on") : QStringLiteral("off");
            break;
        case otText:
            // An empty text here removes the key's line through AssignValue.
            text = *static_cast<const QString*>(e.Variable);
            break;
        case otDouble:
            text = FormatFloatSetting(*static_cast<const double*>(e.Variable));
            break;
        case otFloat:
            text = FormatFloatSetting(static_cast<double>(*static_cast<const float*>(e.Variable)));
            break;
        }
        AssignValue(e.Key, text);
    }

    QByteArray bytes;
    for (const QString& line : std::as_const(Lines)) {
        // Each line is written as UTF-8 and ends with CR LF.
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // Write beside the old file and rename over it, so a failure never
    // leaves a truncated settings file behind.
    QSaveFile file(FileName);
    // A short write counts as a failure, just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The error text is optional; a null pointer only skips it.
        if (error)
            *error = file.errorString();
        // Any partly written data is discarded, so the previous file is left as it was.
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace vestra
