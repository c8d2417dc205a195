/*
 * Takes device-and-inode identities from paths and descriptors with stat and fstat, and lists
 * those of an embedded database's schema files and journal names. A journal name yields the
 * existing file's identity, if any, and its directory entry's whenever the directory exists.
 */
#include "file_identity.h"

#include "schema/sqlite/host_database.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace korva::cli {

std::optional<FileIdentity> identityOfPath(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, path, {}, false};
}

std::optional<FileIdentity> identityOfDescriptor(int fd, const QString& name) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, name, {}, false};
}

std::optional<FileIdentity> entryIdentityOfPath(const QString& path) {
    const QFileInfo info(path);
    struct stat st {};
    // The directory's identity stands for the name, so a journal created later still matches by
    // directory plus file name.
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, path, info.fileName(), false};
}

std::vector<FileIdentity> databaseFileIdentities(const QString& dir) {
    std::vector<FileIdentity> files;
    if (!QFileInfo(dir).isDir()) return files;
    for (const QString& schema : korva::schema::schemaNames()) {
        const QString file = QDir(dir).filePath(schema + QStringLiteral(".sqlite"));
        if (auto identity = identityOfPath(file)) files.push_back(*identity);
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString journal = file + QLatin1String(suffix);
            // Both identities are kept and marked as journals, so a match is found whether or not
            // the journal exists now.
            for (auto identity : {identityOfPath(journal), entryIdentityOfPath(journal)}) {
                if (!identity) continue;
                identity->journal = true;
                files.push_back(*identity);
            }
        }
    }
    return files;
}

} // namespace korva::cli
