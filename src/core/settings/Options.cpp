#include "core/settings/Options.h"

#include "core/settings/SaveFile.h"
#include "core/text/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace vestra {

namespace {

QStringList SplitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << DecodeSettingsLine(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << DecodeSettingsLine(bytes.mid(start));
    return lines;
}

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

QString FormatFloatSetting(double v) { return QString::number(v, 'g', 15); }

}  // namespace

int AtolRule(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\v' ||
                     text[i] == u'\f' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long v = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            v = static_cast<long long>(std::numeric_limits<int>::max()) + 1;  // saturate, never wrap
        ++i;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max())
        v = std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double AtofRule(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    double best = 0.0;
    // Longest prefix that parses as a number with "." as decimal point.
    for (end = 1; end <= t.size(); ++end) {
        bool ok = false;
        const double v = t.left(end).toDouble(&ok);
        if (ok && std::isfinite(v))
            best = v;
    }
    return best;
}

void TOptions::Add(const QString& key, TOptionType type, const QString& defaultText, void* variable)
{
    Q_ASSERT(Count < Capacity);
    Entries[Count] = TOptionEntry{key, type, variable, defaultText};
    ++Count;
}

int TOptions::IndexOfKey(const QString& key) const
{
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
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TOptions::AssignValue(const QString& key, const QString& text)
{
    const int i = IndexOfKey(key);
    if (text.isEmpty()) {
        if (i >= 0)
            Lines.removeAt(i);
        return;
    }
    const QString line = key + QLatin1Char('=') + text;
    if (i >= 0)
        Lines[i] = line;
    else
        Lines << line;
}

void TOptions::RemoveInterruptedSaves() const
{
    // A save writes FileName + "." + six letters or digits and renames it
    // over the file; a process killed in between leaves that file behind.
    const QFileInfo settingsFile(FileName);
    QDir folder = settingsFile.absoluteDir();
    const QRegularExpression own(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(settingsFile.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QStringList names = folder.entryList({settingsFile.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names)
        if (own.match(name).hasMatch())
            folder.remove(name);
}

QStringList TOptions::Load()
{
    QStringList problems;
    RemoveInterruptedSaves();
    Lines.clear();
    QFile file(FileName);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            Lines = SplitLines(file.readAll());
        else
            problems << QStringLiteral("Cannot read the settings file %1: %2; defaults are used.")
                            .arg(FileName, file.errorString());
    }

    for (int k = 0; k < Count; ++k) {
        const TOptionEntry& e = Entries[k];
        QString value = ValueOf(e.Key);
        if (value.isEmpty())
            value = e.Default;
        switch (e.Type) {
        case otInteger:
            *static_cast<int*>(e.Variable) = AtolRule(value);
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
            // A float setting must stay finite once narrowed: 1e39 is
            // finite as a double but not as a float.
            const bool fits = ParseFloatSetting(value, &v) &&
                              (e.Type == otDouble || std::abs(v) <= std::numeric_limits<float>::max());
            if (!fits) {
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
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // Write beside the old file and rename over it, so a failure never
    // leaves a truncated settings file behind.
    QSaveFile file(FileName);
    if (OpenSaveFile(file))
        file.write(bytes);
    return CommitSaveFile(file, error);
}

}  // namespace vestra
