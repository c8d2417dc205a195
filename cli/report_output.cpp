/*
 * Turns the output path of a report into an OutputTarget, refusing before anything is written any
 * target that is one of the database's own files. Names that stand for a descriptor (-,
 * /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) are written through that descriptor after
 * checks that it was open at start, is writable and is of an allowed kind. Every other path goes
 * through output::lookUpDestination and output::openDestination. For such a path, refuseProtected
 * runs at up to three points: on the name's directory entry, on the existing file, and on the file
 * actually opened, through the callback.
 */
#include "report_output.h"

#include "inherited_descriptors.h"
#include "standard_streams.h"

#include "platform/exception.h"
#include "platform/output/file_output.h"
#include "platform/output/stream_output.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::cli {

namespace {

// The C library's message for `error`, decoded from the locale's encoding.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The descriptor a name stands for: -, /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N. Writing to the descriptor itself keeps what the caller set
// up (a pipe, a file opened for appending), which reopening the name would not.
std::optional<int> descriptorNamed(const QString& path) {
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout")) return 1;
    if (path == QLatin1String("/dev/stderr")) return 2;
    // Group 1 is the process id of /proc/PID/fd/N and group 2 the descriptor number; the
    // expression is compiled once and kept for later calls.
    static const QRegularExpression fdName(
        QStringLiteral("^/(?:dev|proc/self|proc/thread-self|proc/(\\d+))/fd/(\\d+)$"));
    const QRegularExpressionMatch m = fdName.match(path);
    if (!m.hasMatch()) return std::nullopt;
    // A /proc/PID/fd name of another process is not taken as a descriptor: with /proc/1234/fd/1
    // while getpid() is 999 this returns nothing, and the name is then looked up as an ordinary
    // path.
    if (!m.captured(1).isEmpty() && m.captured(1).toLongLong() != ::getpid()) return std::nullopt;
    bool ok = false;
    // toInt fails for a number beyond int, such as /dev/fd/99999999999, so that name also falls
    // back to the path lookup.
    const int fd = m.captured(2).toInt(&ok);
    return ok ? std::optional<int>(fd) : std::nullopt;
}

// Compares by device and inode number, so a hard link or another name for the same file still
// matches.
FileIdentity identityOf(const struct stat& st, const QString& name) { return {st.st_dev, st.st_ino, name, {}, false}; }

// `identities` are what the output is: the file it names and its name in its
// directory (a journal need not exist to be the database's).
void refuseProtected(const QString& name, std::initializer_list<std::optional<FileIdentity>> identities,
                     const std::vector<FileIdentity>& protectedFiles) {
    // An empty identity, one that could not be found, is skipped rather than refused.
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

std::unique_ptr<output::OutputTarget> openDescriptor(const QString& path, int fd,
                                                     const std::vector<FileIdentity>& protectedFiles) {
    // Only descriptor 1 reached as "-" or /dev/stdout is called standard output in messages;
    // /dev/fd/1 keeps its own name.
    const QString name = fd == 1 && (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
                             ? QStringLiteral("standard output")
                             : path;
    // A standard descriptor that was closed at start now holds /dev/null, so writing there would
    // lose the report without an error.
    if (standardStreamWasClosed(fd))
        throw Exception(QStringLiteral("Cannot write to %1: %2 (it was closed when the program started)")
                            .arg(name, systemReason(EBADF)));
    // Refuses a /dev/fd name of a descriptor the program opened itself, such as a database file it
    // is reading.
    if (!wasOpenAtStart(fd))
        throw Exception(QStringLiteral("Refusing to write to %1: descriptor %2 was not open when the program started "
                                       "(only a descriptor given to the program is an output)")
                            .arg(name)
                            .arg(fd));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) throw Exception(QStringLiteral("Cannot write to %1: %2").arg(name, systemReason(errno)));
    // O_ACCMODE isolates the access mode from the other status flags; a read-only descriptor is
    // refused here rather than failing on the first write.
    if ((flags & O_ACCMODE) == O_RDONLY)
        throw Exception(QStringLiteral("Cannot write to %1: it is open for reading only").arg(name));
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Exception(QStringLiteral("Cannot write to %1: %2").arg(name, systemReason(errno)));
    // Sockets are accepted through a descriptor, though a named path to a socket is refused below.
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode))
        throw Exception(
            QStringLiteral("Refusing to write to %1: it is %2").arg(name, output::describeFileKind(st.st_mode)));
    refuseProtected(name, {identityOf(st, name)}, protectedFiles);
    return std::make_unique<output::StreamOutput>(name, fd, false);
}

} // namespace

std::unique_ptr<output::OutputTarget> openReportOutput(const QString& path,
                                                       const std::vector<FileIdentity>& protectedFiles) {
    if (path.isEmpty()) throw Exception(QStringLiteral("No output given"));
    // Descriptor names never reach the file lookup, so the caller's pipe or append mode is kept.
    if (const std::optional<int> fd = descriptorNamed(path)) return openDescriptor(path, *fd, protectedFiles);

    const output::FileDestination destination = output::lookUpDestination(path);
    // Checked by entry name first, so a database journal that does not exist yet is still refused.
    refuseProtected(path, {entryIdentityOfPath(destination.target)}, protectedFiles);
    if (destination.existing) {
        const struct stat& st = *destination.existing;
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            throw Exception(QStringLiteral("Refusing to write to '%1': it is %2; the report goes to a regular file, a "
                                           "character device, a FIFO or standard output")
                                .arg(path, output::describeFileKind(st.st_mode)));
        // An existing regular file is compared by its own device and inode too, which catches a
        // second name for a database file.
        if (S_ISREG(st.st_mode)) refuseProtected(path, {identityOf(st, path)}, protectedFiles);
    }
    // The check is repeated on what was opened, so it holds for the file actually written even if
    // the name came to point elsewhere after the lookup.
    return output::openDestination(destination, [&](const struct stat& opened) {
        refuseProtected(path, {identityOf(opened, path)}, protectedFiles);
    });
}

} // namespace korva::cli
