/*
 * Writes the target through a hidden temporary file. The constructor creates that file beside the
 * target and copies the replaced file's mode, and its owner under root; commit() flushes, fsyncs,
 * closes and renames it. Until the rename succeeds, TemporaryFile's destructor closes and unlinks
 * it.
 */
#include "atomic_file_output.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace korva::cli {

namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

mode_t newFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and restored at once; with umask
    // 022 this gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFileOutput::TemporaryFile::~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.isEmpty()) ::unlink(path.constData());
}

AtomicFileOutput::AtomicFileOutput(const QString& name, const QString& finalPath,
                                   const std::optional<struct stat>& existing)
    : OutputTarget(name), finalPath_(finalPath) {
    const QFileInfo info(finalPath);
    // Hidden, beside the file, so the rename stays on one file system.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) fail(systemReason());
    temp_.fd = fd;
    temp_.path = pattern;
    // 07777 keeps the permission, setuid, setgid and sticky bits of st_mode and drops the
    // file-type bits.
    if (::fchmod(fd, existing ? existing->st_mode & 07777 : newFileMode()) != 0) fail(systemReason());
    if (existing && ::geteuid() == 0 && ::fchown(fd, existing->st_uid, existing->st_gid) != 0) fail(systemReason());
    device_ = std::make_unique<DescriptorDevice>(fd);
}

AtomicFileOutput::~AtomicFileOutput() = default;

void AtomicFileOutput::commit() {
    if (!device_->flushBuffer()) fail(device_->errorString());
    if (::fsync(temp_.fd) != 0) fail(systemReason());
    const int closed = ::close(temp_.fd);
    // The descriptor is cleared before its result is checked, so the destructor never closes it a
    // second time.
    temp_.fd = -1;
    if (closed != 0) fail(systemReason());
    if (::rename(temp_.path.constData(), QFile::encodeName(finalPath_).constData()) != 0) fail(systemReason());
    temp_.renamed = true;
}

} // namespace korva::cli
