#pragma once

#include <QString>

namespace vestra {

// Where the program's files live, each folder with a trailing "/".
struct ProgramFolders {
    QString data;      // read-only data: filters/, Palettes/, help/, Databases/
    QString settings;  // vestra.ini
    QString user;      // hell.adi, Snapshots/, COMn links
};

// A copy in a writable folder that holds its data, or that has no installed
// data beside it (as built, or unpacked into a folder of its own), keeps
// everything there. An installed copy (a folder the operator cannot write,
// or a bin folder with share/vestra beside it) reads its data from
// share/vestra and keeps the operator's files in the XDG folders: vestra.ini in ~/.config/vestra/,
// the log and snapshots in ~/.local/share/vestra/ (both made when missing).
ProgramFolders LocateProgramFolders(const QString& executableFolder);

}  // namespace vestra
