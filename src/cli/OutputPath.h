#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vestra::cli {

// Whether `output` may be replaced by a command's result: refused when it
// names a folder, a device or any other file that is not a regular file
// (a symbolic link counts as what it points to), or the same file as one
// of `inputs` ("-", standard input, is no file). Returns the problem.
std::optional<QString> CheckOutputPath(const QString& option, const QString& output, const QStringList& inputs);

}  // namespace vestra::cli
