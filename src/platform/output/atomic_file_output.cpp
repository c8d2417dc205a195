#include "atomic_file_output.h"
#include "termination_cleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korva::output {

namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QByteArray procName(int fd) { return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd); }

// An unnamed file is given a name through /proc; without /proc it could never get one.
bool nameableThroughProc(int fd) {
    struct stat byDescriptor {};
    struct stat byName {};
    return ::fstat(fd, &byDescriptor) == 0 && ::stat(procName(fd).constData(), &byName) == 0 &&
           byDescriptor.st_dev == byName.st_dev && byDescriptor.st_ino == byName.st_ino;
}

constexpr int kAttempts = 100; // names already taken are passed over

} // namespace

AtomicFileOutput::TemporaryFile::~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (path.isEmpty()) return;
    const TerminationHeld held;
    ::unlink(path.constData());
    setTemporaryToRemove(nullptr);
}

AtomicFileOutput::AtomicFileOutput(const QString& name, const QString& finalPath,
                                   const std::optional<struct stat>& existing)
    : OutputTarget(name) {
    const QFileInfo info(finalPath);
    directory_ = QFile::encodeName(info.absolutePath());
    fileName_ = QFile::encodeName(info.fileName());
    if (const long max = ::pathconf(directory_.constData(), _PC_NAME_MAX); max > 0) nameMax_ = max;
    if (!openUnnamed()) openNamed();
    if (::fchmod(temp_.fd, existing ? existing->st_mode & 07777 : newFileMode()) != 0) fail(systemReason());
    if (existing && ::geteuid() == 0 && ::fchown(temp_.fd, existing->st_uid, existing->st_gid) != 0)
        fail(systemReason());
    device_ = std::make_unique<DescriptorDevice>(temp_.fd);
}

AtomicFileOutput::~AtomicFileOutput() = default;

// False where the file system (or the kernel) has no unnamed files.
bool AtomicFileOutput::openUnnamed() {
    const int fd = ::open(directory_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        fail(systemReason());
    }
    temp_.fd = fd;
    if (nameableThroughProc(fd)) return true;
    ::close(fd);
    temp_.fd = -1;
    return false;
}

void AtomicFileOutput::openNamed() {
    claimHiddenName([this](const QByteArray& path) {
        const TerminationHeld held;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        temp_.fd = fd;
        temp_.path = path;
        setTemporaryToRemove(temp_.path.constData());
        return true;
    });
}

// Called with the signals held: the name exists only until the rename.
void AtomicFileOutput::linkUnnamed() {
    claimHiddenName([this](const QByteArray& path) {
        if (::linkat(AT_FDCWD, procName(temp_.fd).constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        temp_.path = path;
        setTemporaryToRemove(temp_.path.constData());
        return true;
    });
}

// Tries hidden names until `create` makes one; a name already taken is passed
// over, any other failure is the run's.
void AtomicFileOutput::claimHiddenName(const std::function<bool(const QByteArray& path)>& create) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (create(hiddenName())) return;
        if (errno != EEXIST) fail(systemReason());
    }
    fail(QString::fromLocal8Bit(std::strerror(EEXIST)));
}

// ".NAME.XXXXXX" beside the target; NAME is cut (never inside a character)
// so that the whole fits the file system's longest name.
QByteArray AtomicFileOutput::hiddenName() const {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(7, '.');
    for (qsizetype i = 1; i < suffix.size(); ++i)
        suffix[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    qsizetype keep = std::clamp<qsizetype>(nameMax_ - 1 - suffix.size(), 0, fileName_.size());
    while (keep > 0 && keep < fileName_.size() && (uchar(fileName_[keep]) & 0xC0) == 0x80) --keep;
    return directory_ + "/." + fileName_.left(keep) + suffix;
}

void AtomicFileOutput::commit() {
    if (!device_->flushBuffer()) fail(device_->errorString());
    if (::fsync(temp_.fd) != 0) fail(systemReason());
    // From the name's creation to the rename, one step for the signals.
    const TerminationHeld held;
    if (temp_.path.isEmpty()) linkUnnamed();
    const int closed = ::close(temp_.fd);
    temp_.fd = -1;
    if (closed != 0) fail(systemReason());
    if (::rename(temp_.path.constData(), (directory_ + '/' + fileName_).constData()) != 0) fail(systemReason());
    setTemporaryToRemove(nullptr);
    temp_.path.clear();
}

} // namespace korva::output
