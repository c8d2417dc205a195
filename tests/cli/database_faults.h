#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Faults a test puts on an embedded database or the disk under it, each
// undone when its object goes.
namespace korva::test {

// Overwrites the first page of every table and index of a database file with
// bytes no page can hold; the file's schema on page 1 stays readable, so the
// file opens and the first statement that reads a table meets the damage.
void damagePages(const QString& file);

// Another program's lock on a database file, held until destroyed:
// "EXCLUSIVE" lets no one read or write, "IMMEDIATE" lets others read but not write.
class DatabaseLock {
public:
    DatabaseLock(const QString& file, const char* kind);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    bool held() const { return held_; }

private:
    QProcess holder_;
    bool held_ = false;
};

// A tmpfs mounted on `dir` with mount `options` (size=..., nr_inodes=...)
// and unmounted in every case. Mounting needs root; reason() says why it failed.
class MountedTmpfs {
public:
    MountedTmpfs(const QString& dir, const char* options);
    ~MountedTmpfs();
    MountedTmpfs(const MountedTmpfs&) = delete;
    MountedTmpfs& operator=(const MountedTmpfs&) = delete;
    bool mounted() const { return mounted_; }
    const QString& reason() const { return reason_; }
    // Fills the file system with one file until only `room` bytes are left.
    bool leaveRoom(qint64 room) const;

private:
    QByteArray dir_;
    bool mounted_ = false;
    QString reason_;
};

// Waits until process `pid` sleeps in opening a FIFO that has no reader yet
// (the kernel names that wait "wait_for_partner"); false when the process
// ends or one minute passes first.
bool waitUntilOpeningFifo(qint64 pid);

} // namespace korva::test
