/*
 * Checks, before a command writes its result, that the output path names a new file or a regular
 * file that is not one of the inputs. Files are compared by device and inode, so two spellings of
 * one file are caught.
 */
#include "cli/OutputPath.h"

#include <QFile>

#include <sys/stat.h>

namespace vestra::cli {

namespace {

// Two paths name one file when their device and inode numbers agree; a path that cannot be stat'ed
// counts as a different file.
bool SameFile(const struct stat& a, const QString& path)
{
    struct stat b {};
    return ::stat(QFile::encodeName(path).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::optional<QString> CheckOutputPath(const QString& option, const QString& output, const QStringList& inputs)
{
    struct stat target {};
    // A failing stat, as for a path that does not exist yet, lets the output be created.
    if (::stat(QFile::encodeName(output).constData(), &target) != 0) return std::nullopt;  // a new file
    if (S_ISDIR(target.st_mode)) return QStringLiteral("%1 names a folder: %2").arg(option, output);
    if (!S_ISREG(target.st_mode))
        return QStringLiteral("%1 names a device or other special file, not a regular file: %2").arg(option, output);
    for (const QString& input : inputs)
        if (!input.isEmpty() && input != QLatin1String("-") && SameFile(target, input))
            return QStringLiteral("%1 names the input file %2; give another name").arg(option, input);
    return std::nullopt;
}

}  // namespace vestra::cli
