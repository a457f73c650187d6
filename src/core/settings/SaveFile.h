#pragma once

#include <QSaveFile>
#include <QString>

namespace vestra {

// Opens a file to be replaced as a whole, without Qt's write buffer: a write
// that does not fit on the disk fails at once, with the system's reason,
// instead of in a flush that nobody checks.
bool OpenSaveFile(QSaveFile& file);

// Puts the new file in place only when every write succeeded and the data
// reached the disk. Otherwise the old file stays as it was, the temporary
// file is removed, and *error tells why (e.g. "No space left on device").
bool CommitSaveFile(QSaveFile& file, QString* error);

}  // namespace vestra
