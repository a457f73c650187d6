/*
 * Looks up a call sign in a fixed-column callbook table and shows the operator what it holds.
 * WhoIs normalises the typed call with CallbookKey, loads the file as lines converted with
 * FromCp1252 and scans them with FindInCallbook. It then turns the first match into message text;
 * each step is a free function that can also be called alone.
 */
#include "core/aids/Callbook.h"

#include "core/terminal/OperatorInterface.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextReading.h"

#include <QDir>
#include <QFile>

namespace vestra {

namespace {

QString TrimRight(const QString& text)
{
    // Removes trailing blanks and control characters: anything at or below U+0020, such as tab, CR
    // or NUL.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= ' ') --end;
    return text.left(end);
}

// Columns counted from 1; shorter when the line ends first.
QString Field(const QString& line, qsizetype firstColumn, qsizetype length)
{
    // mid clips a range that runs past the end, so a short line gives a short or empty field
    // rather than an error.
    return TrimRight(line.mid(firstColumn - 1, length));
}

}  // namespace

CallbookEntry ReadCallbookLine(const QString& line)
{
    // Columns read: call 3–11, equipment 12, name 14–36, QTH 38–61, locator 63–68, and e-mail from
    // 71 for up to 100 characters.
    return {Field(line, 3, 9),   Field(line, 12, 1), Field(line, 14, 23),
            Field(line, 38, 24), Field(line, 63, 6), Field(line, 71, 100)};
}

QString CallbookKey(const QString& typed)
{
    return TrimRight(typed.toUpper());
}

std::optional<CallbookEntry> FindInCallbook(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        CallbookEntry entry = ReadCallbookLine(line);
        // The field is upper-cased to meet the already upper-cased key. Lines of any other layout
        // are read the same way and match only if their columns happen to hold the key.
        if (entry.callSign.toUpper() == key) return entry;
    }
    return std::nullopt;
}

QString EquipmentNote(const QString& code)
{
    if (code == QLatin1String("H")) return QStringLiteral("He uses a wartime Hellschreiber machine");
    if (code == QLatin1String("E")) return QStringLiteral("He uses a DSP56002 EVM unit");
    if (code == QLatin1String("L")) return QStringLiteral("He uses a DOS program with a dedicated hardware unit");
    if (code == QLatin1String("I")) return QStringLiteral("He uses VESTRA software too");
    if (code == QLatin1String("O")) return QStringLiteral("He uses homemade hardware for Hellschreiber");
    // An unknown code is shown as it stands; an empty code gives an empty note, which
    // DescribeCallbookEntry leaves out.
    return code;
}

QString DescribeCallbookEntry(const CallbookEntry& entry)
{
    const QString newline = QStringLiteral("\r\n");
    QString text = QStringLiteral("Callsign: ") + entry.callSign + newline;
    if (!entry.name.isEmpty()) text += QStringLiteral("Name: ") + entry.name + newline;
    if (!entry.qth.isEmpty()) text += QStringLiteral("QTH: ") + entry.qth + newline;
    if (!entry.locator.isEmpty()) text += QStringLiteral("Locator: ") + entry.locator + newline;
    if (!entry.email.isEmpty()) text += newline + QStringLiteral("e-mail: ") + entry.email + newline;
    const QString note = EquipmentNote(entry.equipment);
    if (!note.isEmpty()) text += newline + note + newline;
    return text;
}

std::optional<QStringList> LoadCallbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = ReadTextLines(file);
    // A read error partway through counts as failing to load, so no partial table is searched.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    QStringList text;
    for (const QByteArray& line : lines) text << FromCp1252(line);
    return text;
}

void WhoIs(const QString& typed, const QString& path, OperatorInterface& op)
{
    const QString key = CallbookKey(typed);
    // An answer of blanks alone would match every short line of mark-up.
    if (key.isEmpty()) return;
    const auto lines = LoadCallbook(path);
    if (!lines) {
        op.ShowMessage(QStringLiteral("Cannot open file ") + QDir::toNativeSeparators(path),
                       QStringLiteral("VESTRA Hellschreiber"), MessageIcon::Error);
        return;
    }
    const QString caption = QStringLiteral("Who is ") + key;
    if (const auto entry = FindInCallbook(*lines, key))
        op.ShowMessage(DescribeCallbookEntry(*entry), caption, MessageIcon::Information);
    else
        op.ShowMessage(key + QStringLiteral(" not found in the database"), caption, MessageIcon::Warning);
}

}  // namespace vestra
