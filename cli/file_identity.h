#pragma once

#include <QString>

#include <sys/types.h>

#include <optional>
#include <vector>

namespace korva::cli {

// What makes two names the same file: its device and inode. Hard links,
// symbolic links and /dev/fd names of one file all share it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    QString name; // how the file was named when its identity was taken

    bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// The identity of the file `path` names (links followed), if it exists.
std::optional<FileIdentity> identityOfPath(const QString& path);
// The identity of the file open on descriptor `fd`.
std::optional<FileIdentity> identityOfDescriptor(int fd, const QString& name);

// The files of the embedded database in `dir`: its schema files and the
// journals beside them that exist now. Empty when `dir` is not a directory
// (a database on a server has no files here).
std::vector<FileIdentity> databaseFileIdentities(const QString& dir);

} // namespace korva::cli
