#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vestra {

class OperatorInterface;

// One line of the callbook table, read in fixed columns.
struct CallbookEntry {
    QString callSign;
    QString equipment;  // one code letter or empty
    QString name;
    QString qth;
    QString locator;
    QString email;
};

inline constexpr const char* CallbookFile = "Databases/callbook.htm";

CallbookEntry ReadCallbookLine(const QString& line);

// The typed call sign as searched for: upper case, trailing blanks removed.
QString CallbookKey(const QString& typed);

// The first line whose call-sign field equals the key.
std::optional<CallbookEntry> FindInCallbook(const QStringList& lines, const QString& key);

// The sentence that stands for an equipment code; empty for no code.
QString EquipmentNote(const QString& code);

// The message text for a found entry, lines ending in CR LF.
QString DescribeCallbookEntry(const CallbookEntry& entry);

// The callbook file as lines, or nothing when it cannot be read.
std::optional<QStringList> LoadCallbook(const QString& path);

// Looks up the typed call sign in the file and shows the operator what it
// finds, that it is not there, or that the file cannot be opened.
void WhoIs(const QString& typed, const QString& path, OperatorInterface& op);

}  // namespace vestra
