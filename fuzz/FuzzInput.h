#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace vestra::fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The loaders read files: each input is written to one file of a private
// folder (with a trailing "/"), so a run leaves nothing behind but that folder.
inline const QString& Folder()
{
    static const QString folder = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/vestra-fuzz-%1/").arg(getpid());
        QDir().mkpath(path + QStringLiteral("filters"));
        return path;
    }();
    return folder;
}

inline QString WriteInput(const QString& name, const QByteArray& bytes)
{
    QFile file(Folder() + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return Folder() + name;
}

}  // namespace vestra::fuzz
