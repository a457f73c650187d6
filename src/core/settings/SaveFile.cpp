/*
 * Wraps QSaveFile so that a replaced file appears only once every write has reached the disk, and
 * the temporary file is discarded on any failure.
 */
#include "core/settings/SaveFile.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace vestra {

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CommitSaveFile(QSaveFile& file, QString* error)
{
    QString reason;
    if (!file.isOpen())
        reason = file.errorString();
    else if (file.error() != QFileDevice::NoError || !file.flush())
        reason = file.errorString();
    else if (file.handle() >= 0 && ::fsync(file.handle()) != 0 && errno != EINVAL)
        reason = QString::fromLocal8Bit(std::strerror(errno));  // delayed allocation fails here
    if (reason.isEmpty()) {
        if (file.commit()) return true;
        reason = file.errorString();
    } else if (file.isOpen()) {
        file.cancelWriting();
        file.commit();  // removes the temporary file
    }
    if (error) *error = reason;
    return false;
}

}  // namespace vestra
