/*
 * Holds a lock on an embedded database from a separate Python process: the script opens a
 * transaction of the given kind, prints locked, then blocks reading its stdin, so the lock lasts
 * until the destructor closes that stream.
 */
#include "database_lock.h"

#include <QStringList>

namespace korva::test {

DatabaseLock::DatabaseLock(const QString& file, const char* kind) {
    holder_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sqlite3, sys\n"
                                  "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                  "c.execute('BEGIN ' + sys.argv[2])\n"
                                  "print('locked', flush=True)\n"
                                  "sys.stdin.read()\n"),
                   file, QString::fromLatin1(kind)});
    // held() is true only when the first line arrives within 30 s and reads locked; a failed start
    // or BEGIN leaves it false.
    held_ = holder_.waitForReadyRead(30000) && holder_.readLine().trimmed() == "locked";
}

DatabaseLock::~DatabaseLock() {
    holder_.closeWriteChannel();
    if (!holder_.waitForFinished(10000)) holder_.kill();
}

} // namespace korva::test
