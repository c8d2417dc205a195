#include "output_target.h"

#include "atomic_file_output.h"
#include "inherited_descriptors.h"
#include "standard_streams.h"
#include "stream_output.h"

#include "platform/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::cli {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The descriptor a name stands for: -, /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N. Writing to the descriptor itself keeps what the caller set
// up (a pipe, a file opened for appending), which reopening the name would not.
std::optional<int> descriptorNamed(const QString& path) {
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout")) return 1;
    if (path == QLatin1String("/dev/stderr")) return 2;
    static const QRegularExpression fdName(
        QStringLiteral("^/(?:dev|proc/self|proc/thread-self|proc/(\\d+))/fd/(\\d+)$"));
    const QRegularExpressionMatch m = fdName.match(path);
    if (!m.hasMatch()) return std::nullopt;
    if (!m.captured(1).isEmpty() && m.captured(1).toLongLong() != ::getpid()) return std::nullopt;
    bool ok = false;
    const int fd = m.captured(2).toInt(&ok);
    return ok ? std::optional<int>(fd) : std::nullopt;
}

QString describeKind(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a file, device or FIFO");
}

// `identities` are what the output is: the file it names and its name in its
// directory (a journal need not exist to be the database's).
void refuseProtected(const QString& name, std::initializer_list<std::optional<FileIdentity>> identities,
                     const std::vector<FileIdentity>& protectedFiles) {
    for (const std::optional<FileIdentity>& target : identities) {
        if (!target) continue;
        for (const FileIdentity& file : protectedFiles) {
            if (!file.sameFileAs(*target)) continue;
            if (file.journal)
                throw Exception(QStringLiteral("Refusing to write to '%1': it is the journal '%2' of a database file "
                                               "that the report reads (SQLite would take it for its own and delete or "
                                               "play it back)")
                                    .arg(name, file.name));
            throw Exception(
                QStringLiteral("Refusing to write to '%1': it is the database file '%2' that the report reads")
                    .arg(name, file.name));
        }
    }
}

std::unique_ptr<OutputTarget> openDescriptor(const QString& path, int fd,
                                             const std::vector<FileIdentity>& protectedFiles) {
    const QString name = fd == 1 && (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
                             ? QStringLiteral("standard output")
                             : path;
    if (standardStreamWasClosed(fd))
        throw Exception(QStringLiteral("Cannot write to %1: %2 (it was closed when the program started)")
                            .arg(name, systemReason(EBADF)));
    if (!wasOpenAtStart(fd))
        throw Exception(QStringLiteral("Refusing to write to %1: descriptor %2 was not open when the program started "
                                       "(only a descriptor given to the program is an output)")
                            .arg(name)
                            .arg(fd));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) throw Exception(QStringLiteral("Cannot write to %1: %2").arg(name, systemReason(errno)));
    if ((flags & O_ACCMODE) == O_RDONLY)
        throw Exception(QStringLiteral("Cannot write to %1: it is open for reading only").arg(name));
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Exception(QStringLiteral("Cannot write to %1: %2").arg(name, systemReason(errno)));
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode))
        throw Exception(QStringLiteral("Refusing to write to %1: it is %2").arg(name, describeKind(st.st_mode)));
    refuseProtected(name, {FileIdentity{st.st_dev, st.st_ino, name, {}, false}}, protectedFiles);
    return std::make_unique<StreamOutput>(name, fd, false);
}

std::unique_ptr<OutputTarget> openDevice(const QString& path, const std::vector<FileIdentity>& protectedFiles) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw Exception(QStringLiteral("Cannot write to '%1': %2").arg(path, systemReason(errno)));
    auto output = std::make_unique<StreamOutput>(path, fd, true); // owns fd from here on
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw Exception(QStringLiteral("Cannot write to '%1': %2").arg(path, systemReason(errno)));
    // The name may have been replaced since it was looked at: write only into what was expected.
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
        throw Exception(QStringLiteral("Refusing to write to '%1': it changed while being opened").arg(path));
    refuseProtected(path, {FileIdentity{st.st_dev, st.st_ino, path, {}, false}}, protectedFiles);
    return output;
}

} // namespace

void OutputTarget::fail(const QString& reason) const {
    throw Exception(QStringLiteral("Cannot write to %1: %2")
                        .arg(name_ == QLatin1String("standard output") ? name_ : u'\'' + name_ + u'\'', reason));
}

std::unique_ptr<OutputTarget> openOutputTarget(const QString& path, const std::vector<FileIdentity>& protectedFiles) {
    if (path.isEmpty()) throw Exception(QStringLiteral("No output given"));
    if (const std::optional<int> fd = descriptorNamed(path)) return openDescriptor(path, *fd, protectedFiles);

    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT) throw Exception(QStringLiteral("Cannot write to '%1': %2").arg(path, systemReason(error)));
        // A new file; a dangling symbolic link is followed to where it points, as the shell would.
        const QFileInfo link(path);
        const QString target = link.isSymLink() ? link.symLinkTarget() : path;
        refuseProtected(path, {entryIdentityOfPath(target)}, protectedFiles);
        return std::make_unique<AtomicFileOutput>(path, target, std::nullopt);
    }
    // Through a symbolic link the file it points to is written, and the link stays.
    const QString target = QFileInfo(path).canonicalFilePath();
    refuseProtected(path, {entryIdentityOfPath(target)}, protectedFiles);
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return openDevice(path, protectedFiles);
    if (!S_ISREG(st.st_mode))
        throw Exception(QStringLiteral("Refusing to write to '%1': it is %2; the report goes to a regular file, a "
                                       "character device, a FIFO or standard output")
                            .arg(path, describeKind(st.st_mode)));
    refuseProtected(path, {FileIdentity{st.st_dev, st.st_ino, path, {}, false}}, protectedFiles);
    // A write-protected file is refused as cp or a shell's redirection refuses
    // it, though replacing it by a rename needs only the directory's
    // permission; root may write it, as with cp.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        throw Exception(QStringLiteral("Cannot write to '%1': %2").arg(path, systemReason(errno)));
    return std::make_unique<AtomicFileOutput>(path, target, st);
}

} // namespace korva::cli
