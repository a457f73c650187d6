#pragma once

#include "core/aids/Adif.h"

#include <QByteArray>
#include <QString>

namespace vestra {

class Terminal;

// Appends `record` to the log file at `path`, creating it with `header`
// when it does not exist. On any failure the file is left as it was
// (a new file is removed, an old one cut back to its former length) and
// false is returned.
bool AppendToLogFile(const QString& path, const QByteArray& header, const QByteArray& record);

// "Log to file": with a call sign, builds the record with the mode in use,
// stamped in UTC from one clock reading (whatever UTCTimeLog says: loggers
// take ADIF dates and times as UTC), and appends it to "hell.adi" in the
// program folder. Returns the record written; empty
// when the call field is empty or the write failed (the operator is told).
QByteArray WriteLogEntry(Terminal& terminal, const LogEntry& entry);

// Hands a written record to logging programs: it is the clipboard text while
// the "VESTRA" signal goes out on the session bus (parameters 0 and 0, and
// the record), then the clipboard text from before comes back.
void HandRecordToLoggers(const QByteArray& record);

// The clipboard text, when the program has a clipboard.
void SetClipboardText(const QString& text);

}  // namespace vestra
