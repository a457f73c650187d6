#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vestra::test {

// A folder on a small filesystem of its own (a tmpfs mounted for the test)
// that Fill() makes full, so that the next write fails with "No space left
// on device". Mounting needs root, as the tests have in CI; elsewhere
// Mounted() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256)
    {
        if (!folder.isValid()) return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        mounted = ::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted) ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    QString Path() const { return folder.path(); }
    QString FilePath(const QString& name) const { return folder.filePath(name); }

    // Writes a filler file until the filesystem refuses more.
    void Fill() const
    {
        const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir folder;
    bool mounted = false;
};

}  // namespace vestra::test
