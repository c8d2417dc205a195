/*
 * Mounts a tmpfs for a test with mount(2) and detaches it in the destructor; leaveRoom() fills it
 * with a single file sized from the free space statvfs reports.
 */
#include "mounted_tmpfs.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace korva::test {

MountedTmpfs::MountedTmpfs(const QString& dir, const char* options) : dir_(QFile::encodeName(dir)) {
    QDir().mkpath(dir);
    mounted_ = ::mount("tmpfs", dir_.constData(), "tmpfs", 0, options) == 0;
    if (!mounted_) reason_ = QString::fromLocal8Bit(std::strerror(errno));
}

MountedTmpfs::~MountedTmpfs() {
    // MNT_DETACH unmounts at once even while files on the mount are still open.
    if (mounted_) ::umount2(dir_.constData(), MNT_DETACH);
}

bool MountedTmpfs::leaveRoom(qint64 room) const {
    struct statvfs space {};
    if (::statvfs(dir_.constData(), &space) != 0) return false;
    QFile filler(QFile::decodeName(dir_) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly)) return false;
    // With 10485760 bytes available and room 4096 the filler holds 10481664 bytes; a room at least
    // as large as the free space writes nothing and succeeds.
    const qint64 size = qint64(space.f_bavail * space.f_frsize) - room;
    return size <= 0 || filler.write(QByteArray(size, 'x')) == size;
}

} // namespace korva::test
