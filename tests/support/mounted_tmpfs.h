#pragma once

#include <QByteArray>
#include <QString>

namespace korva::test {

// A tmpfs mounted on `dir` (made when missing) with mount `options`
// (size=..., nr_inodes=...) and unmounted in every case. Mounting needs
// root; reason() says why it failed.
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

} // namespace korva::test
