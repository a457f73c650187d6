/*
 * Decides where the program's data, settings and operator files live, from the executable's
 * folder, whether it is writable and whether share/vestra exists beside it. Every folder comes
 * back with "/" separators and one trailing "/".
 */
#include "core/settings/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vestra {

namespace {

// A path already ending in "/" gets no second slash, so callers can append file names directly.
QString WithSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString UserFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/vestra");
    QDir().mkpath(folder);
    return WithSlash(folder);
}

}  // namespace

ProgramFolders LocateProgramFolders(const QString& executableFolder)
{
    const QString own = WithSlash(executableFolder);
    const QString shared = QDir::cleanPath(own + QStringLiteral("../share/vestra"));
    const bool installedData = QDir(shared).exists();
    const bool dataBeside = QDir(own).exists(QStringLiteral("filters"));
    // A writable folder keeps everything in itself when it holds filters or has no share/vestra;
    // otherwise the data still stays beside the executable if filters are there.
    if (QFileInfo(own).isWritable() && (dataBeside || !installedData)) return {own, own, own};

    ProgramFolders folders;
    folders.data = installedData && !dataBeside ? WithSlash(shared) : own;
    folders.settings = UserFolder(QStandardPaths::GenericConfigLocation);
    folders.user = UserFolder(QStandardPaths::GenericDataLocation);
    QDir().mkpath(folders.user + QStringLiteral("Snapshots"));
    return folders;
}

}  // namespace vestra
