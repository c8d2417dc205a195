/*
 * Decides how a named output is written. lookUpDestination stats the name once and resolves its
 * links. openDestination then chooses an AtomicFileOutput for a new or regular file and a
 * StreamOutput for a character device or FIFO; anything else throws OutputError before a byte is
 * written. openFileOutput chains the two steps. Every error carries strerror's text as its reason.
 */
#include "file_output.h"

#include "atomic_file_output.h"
#include "stream_output.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::output {

namespace {

OutputError cannotWrite(const QString& name, int error) {
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    return OutputError(QStringLiteral("Cannot write to '%1': %2").arg(name, reason), reason);
}

std::unique_ptr<OutputTarget> openDevice(const QString& name,
                                         const std::function<void(const struct stat& opened)>& checkOpened) {
    // Without O_CREAT only something that already exists is opened here. O_NOCTTY stops a terminal
    // from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw cannotWrite(name, errno);
    // Wrapped before fstat so that any throw below closes the descriptor through the
    // StreamOutput's destructor.
    auto output = std::make_unique<StreamOutput>(name, fd, true); // owns fd from here on
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw cannotWrite(name, errno);
    // The name may have been replaced since it was looked at: write only into what was expected.
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        const QString reason = QStringLiteral("it changed while being opened");
        throw OutputError(QStringLiteral("Refusing to write to '%1': %2").arg(name, reason), reason);
    }
    if (checkOpened) checkOpened(st);
    return output;
}

} // namespace

FileDestination lookUpDestination(const QString& name) {
    // An empty name is reported as missing (ENOENT) instead of being passed to stat.
    if (name.isEmpty()) throw cannotWrite(name, ENOENT);
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT) throw cannotWrite(name, error);
        const QFileInfo link(name);
        // A missing name that is a dangling link resolves to the link's target, so the new file is
        // made where the link points and the link stays.
        return {name, link.isSymLink() ? link.symLinkTarget() : name, std::nullopt};
    }
    // The canonical path has every link resolved, so the later rename replaces the file itself and
    // not the link.
    return {name, QFileInfo(name).canonicalFilePath(), st};
}

QString describeFileKind(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a file, device or FIFO");
}

std::unique_ptr<OutputTarget> openDestination(const FileDestination& destination,
                                              const std::function<void(const struct stat& opened)>& checkOpened) {
    if (!destination.existing)
        return std::make_unique<AtomicFileOutput>(destination.name, destination.target, std::nullopt);
    const mode_t mode = destination.existing->st_mode;
    if (S_ISCHR(mode) || S_ISFIFO(mode)) return openDevice(destination.name, checkOpened);
    if (!S_ISREG(mode)) {
        const QString reason = QStringLiteral("it is ") + describeFileKind(mode);
        throw OutputError(QStringLiteral("Refusing to write to '%1': %2").arg(destination.name, reason), reason);
    }
    // Checked with the effective IDs (AT_EACCESS), which root passes. The atomic replacement
    // itself would need only the folder's permission.
    if (::faccessat(AT_FDCWD, QFile::encodeName(destination.name).constData(), W_OK, AT_EACCESS) != 0)
        throw cannotWrite(destination.name, errno);
    return std::make_unique<AtomicFileOutput>(destination.name, destination.target, destination.existing);
}

std::unique_ptr<OutputTarget> openFileOutput(const QString& name) { return openDestination(lookUpDestination(name)); }

} // namespace korva::output
