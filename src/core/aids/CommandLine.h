#pragma once

#include <QString>
#include <QStringList>

namespace vestra {

// Splits a command line into words as a POSIX shell would for plain words:
// blanks separate, single quotes keep everything, double quotes keep all
// but backslash escapes of " \ $ `, a backslash outside quotes escapes the
// next character. No expansion of any kind.
QStringList SplitCommandLine(const QString& line);

}  // namespace vestra
