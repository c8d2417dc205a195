#include "database_faults.h"

#include "r201_program.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace korva::test {

void damagePages(const QString& file) {
    const ProgramRun run = runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1])\n"
                        "roots = [r[0] for r in c.execute('select rootpage from sqlite_master where rootpage > 1')]\n"
                        "size = c.execute('pragma page_size').fetchone()[0]\n"
                        "c.close()\n"
                        "f = open(sys.argv[1], 'r+b')\n"
                        "for root in roots:\n"
                        "    f.seek((root - 1) * size); f.write(b'\\xff' * size)\n"
                        "f.close()\n"),
         file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
}

DatabaseLock::DatabaseLock(const QString& file, const char* kind) {
    holder_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sqlite3, sys\n"
                                  "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                  "c.execute('BEGIN ' + sys.argv[2])\n"
                                  "print('locked', flush=True)\n"
                                  "sys.stdin.read()\n"),
                   file, QString::fromLatin1(kind)});
    held_ = holder_.waitForReadyRead(30000) && holder_.readLine().trimmed() == "locked";
}

DatabaseLock::~DatabaseLock() {
    holder_.closeWriteChannel();
    if (!holder_.waitForFinished(10000)) holder_.kill();
}

MountedTmpfs::MountedTmpfs(const QString& dir, const char* options) : dir_(QFile::encodeName(dir)) {
    mounted_ = ::mount("tmpfs", dir_.constData(), "tmpfs", 0, options) == 0;
    if (!mounted_) reason_ = QString::fromLocal8Bit(std::strerror(errno));
}

MountedTmpfs::~MountedTmpfs() {
    if (mounted_) ::umount2(dir_.constData(), MNT_DETACH);
}

bool MountedTmpfs::leaveRoom(qint64 room) const {
    struct statvfs space {};
    if (::statvfs(dir_.constData(), &space) != 0) return false;
    QFile filler(QFile::decodeName(dir_) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const qint64 size = qint64(space.f_bavail * space.f_frsize) - room;
    return size <= 0 || filler.write(QByteArray(size, 'x')) == size;
}

bool waitUntilOpeningFifo(qint64 pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    while (std::chrono::steady_clock::now() < deadline) {
        if (!wchan.open(QIODevice::ReadOnly)) return false; // the process has ended
        const QByteArray where = wchan.readAll().trimmed();
        wchan.close();
        if (where == "wait_for_partner") return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace korva::test
