#pragma once

#include <QString>

#include <sys/types.h>

#include <optional>
#include <vector>

namespace korva::cli {

// What makes two names the same file: its device and inode. Hard links,
// symbolic links and /dev/fd names of one file all share it. A name that
// need not stand for a file yet (a database's journal) is known instead by
// its directory's device and inode and the name in that directory.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    QString name;         // how the file was named when its identity was taken
    QString entry;        // when not empty: device and inode are the directory's, and this is the name in it
    bool journal = false; // a database file's journal, write-ahead log or its index, not the file itself

    bool sameFileAs(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && entry == other.entry;
    }
};

// The identity of the file `path` names (links followed), if it exists.
std::optional<FileIdentity> identityOfPath(const QString& path);
// The identity of the file open on descriptor `fd`.
std::optional<FileIdentity> identityOfDescriptor(int fd, const QString& name);
// The identity of the name `path` in its directory, whether or not a file has
// it; nothing when the directory does not exist.
std::optional<FileIdentity> entryIdentityOfPath(const QString& path);

// The files of the embedded database in `dir`: its schema files, and the
// names of their journals (which SQLite deletes or plays back when it next
// opens the file, so they are protected whether or not they exist now).
// Empty when `dir` is not a directory (a database on a server has no files
// here).
std::vector<FileIdentity> databaseFileIdentities(const QString& dir);

} // namespace korva::cli
