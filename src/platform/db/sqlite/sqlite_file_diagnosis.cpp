#include "sqlite_file_diagnosis.h"

#include "platform/sqlite_api/sqlite_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace korva::db::sqlite {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Quotes a path for the shell command the message suggests, only when needed.
QString shellWord(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./@%+=:,-]+$"));
    if (plain.match(path).hasMatch()) return path;
    QString quoted = path;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString integrityCheckHint(const QString& path) {
    return QStringLiteral("check it with: sqlite3 %1 'PRAGMA integrity_check'").arg(shellWord(path));
}

// After stat() said EACCES: the first directory on the way that cannot be entered.
QString permissionOnTheWay(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        prefix += u'/' + parts[i];
        if (::access(QFile::encodeName(prefix).constData(), X_OK) != 0)
            return QStringLiteral("Permission denied: cannot enter the directory '%1' on the way to '%2'")
                .arg(prefix, path);
    }
    return QStringLiteral("Permission denied: cannot reach '%1'").arg(path);
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

using korva::sqlite::StatementPtr;

// Prepares one statement of this file's own checks; null when it cannot be
// prepared, since a diagnosis reports what it finds and never throws.
StatementPtr prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return {};
    }
    return StatementPtr(raw);
}

int busyTimeoutMs(sqlite3* db) {
    const StatementPtr stmt = prepare(db, "PRAGMA busy_timeout");
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(stmt.get(), 0);
}

QString waitedText(int ms) {
    if (ms <= 0) return QStringLiteral("did not wait");
    return QStringLiteral("waited %1 s").arg(QString::number(ms / 1000.0, 'g', 6));
}

QString damagedFileMessage(const QString& path, const QString& engineMessage) {
    return QStringLiteral("The database file '%1' is damaged (%2); %3")
        .arg(path, engineMessage, integrityCheckHint(path));
}

struct AttachedFile {
    QString schema;
    QString path;
};

// The database files of `db` under their schema names; in-memory and
// temporary databases have no file and are left out.
std::vector<AttachedFile> attachedFiles(sqlite3* db) {
    std::vector<AttachedFile> files;
    if (const StatementPtr list = prepare(db, "PRAGMA database_list")) {
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const auto schema = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1)));
            const auto file = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 2)));
            if (!file.isEmpty()) files.push_back({schema, file});
        }
    }
    return files;
}

bool busy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// Whether another connection holds `path` locked now: a side connection asks
// for the write lock without waiting and gives it back at once (a file it may
// not write is asked for a read lock instead). SQLite keeps the locks of all
// connections of this process on one record per file, so closing the side
// connection releases none of theirs, and a lock held by another connection
// of this process counts as well.
bool lockedNow(const QString& path) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const korva::sqlite::ConnectionPtr side(raw); // closed also after a failed open
    if (opened != SQLITE_OK) return false;
    const int rc = sqlite3_exec(side.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(side.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (busy(rc)) return true;
    return busy(sqlite3_exec(side.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr));
}

QString quotedList(const QStringList& paths) { return u'\'' + paths.join(QStringLiteral("', '")) + u'\''; }

} // namespace

QString databaseDirectoryProblem(const QString& dir) {
    const QByteArray name = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) return QStringLiteral("The database directory '%1' does not exist").arg(dir);
        if (error == EACCES) return permissionOnTheWay(dir);
        return QStringLiteral("Cannot reach the database directory '%1': %2").arg(dir, systemReason(error));
    }
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("'%1' is not a directory of database files").arg(dir);
    if (::access(name.constData(), X_OK) != 0)
        return QStringLiteral("Permission denied: cannot enter the database directory '%1'").arg(dir);
    return {};
}

QString databaseFileProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) return QStringLiteral("The database file '%1' is missing").arg(path);
        if (error == EACCES) return permissionOnTheWay(path);
        return QStringLiteral("Cannot reach the database file '%1': %2").arg(path, systemReason(error));
    }
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("The database file '%1' is %2, not a regular file").arg(path, kindOf(st.st_mode));
    if (::access(name.constData(), R_OK) != 0)
        return QStringLiteral("Permission denied: cannot read the database file '%1'").arg(path);
    return {};
}

QString databaseFileFailure(sqlite3* db, const QString& path, int code, const QString& engineMessage) {
    const int systemError = sqlite3_system_errno(db);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The database file '%1' is locked by another program; %2 for it to be released (%3)")
            .arg(path, waitedText(busyTimeoutMs(db)), engineMessage);
    case SQLITE_NOTADB: return QStringLiteral("The file '%1' is not a database file").arg(path);
    case SQLITE_CORRUPT: return damagedFileMessage(path, engineMessage);
    case SQLITE_PERM: return QStringLiteral("Permission denied: cannot read the database file '%1'").arg(path);
    default: break;
    }
    // The file may have changed since it was checked; say what it is now.
    if (QString problem = databaseFileProblem(path); !problem.isEmpty()) return problem;
    if (systemError == EACCES || systemError == EPERM)
        return QStringLiteral("Permission denied: cannot open the database file '%1'").arg(path);
    if (systemError != 0)
        return QStringLiteral("Cannot read the database file '%1': %2 (%3)")
            .arg(path, systemReason(systemError), engineMessage);
    return QStringLiteral("Cannot read the database file '%1': %2").arg(path, engineMessage);
}

QString damagedDatabaseMessage(sqlite3* db, const QString& engineMessage) {
    QStringList damaged;
    for (const AttachedFile& file : attachedFiles(db)) {
        QString quoted = file.schema;
        quoted.replace(u'"', QStringLiteral("\"\""));
        const StatementPtr check = prepare(db, QStringLiteral("PRAGMA \"%1\".quick_check(1)").arg(quoted).toUtf8());
        const bool ok = check && sqlite3_step(check.get()) == SQLITE_ROW &&
                        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)), "ok") == 0;
        if (!ok) damaged << file.path;
    }
    if (damaged.isEmpty())
        return QStringLiteral("%1; check the database files with: sqlite3 FILE 'PRAGMA integrity_check'")
            .arg(engineMessage);
    if (damaged.size() == 1) return damagedFileMessage(damaged.front(), engineMessage);
    QStringList hints;
    for (const QString& file : damaged) hints << integrityCheckHint(file);
    return QStringLiteral("The database files %1 are damaged (%2); %3")
        .arg(quotedList(damaged), engineMessage, hints.join(QStringLiteral("; ")));
}

QString lockedDatabaseMessage(sqlite3* db, const QString& engineMessage, int waitedMs) {
    const QString waited = waitedText(waitedMs >= 0 ? waitedMs : busyTimeoutMs(db));
    QStringList all, locked;
    for (const AttachedFile& file : attachedFiles(db)) {
        all << file.path;
        if (lockedNow(file.path)) locked << file.path;
    }
    if (locked.size() == 1)
        return QStringLiteral("The database file '%1' is locked by another program; %2 for it to be released (%3)")
            .arg(locked.front(), waited, engineMessage);
    if (locked.size() > 1)
        return QStringLiteral("The database files %1 are locked by other programs; %2 for them to be released (%3)")
            .arg(quotedList(locked), waited, engineMessage);
    // The lock went between the failure and the look: any of the files may have held it.
    return QStringLiteral("One of the database files %1 was locked by another program; %2 for it to be released (%3)")
        .arg(quotedList(all), waited, engineMessage);
}

QString statementFileFailure(sqlite3* db, int code, const QString& engineMessage, int waitedMs) {
    switch (code & 0xff) {
    case SQLITE_BUSY: return lockedDatabaseMessage(db, engineMessage, waitedMs);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return damagedDatabaseMessage(db, engineMessage); // names the damaged file
    default: return {};
    }
}

DatabaseError::Kind fileFailureKind(int code, DatabaseError::Kind otherwise) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DatabaseError::Kind::LockTimeout;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return DatabaseError::Kind::DamagedFile;
    default: return otherwise;
    }
}

QString writeFailureReason(const QString& path, int code, int systemError, const QString& engineMessage) {
    // SQLite reads errno only after its own clean-up when a file cannot be
    // made, so a file system without room left is asked directly.
    struct statvfs space {};
    const bool noRoom = ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &space) == 0 &&
                        (space.f_bavail == 0 || (space.f_files > 0 && space.f_favail == 0));
    if ((code & 0xff) == SQLITE_FULL || systemError == ENOSPC || noRoom)
        return QStringLiteral("the disk is full (%1)").arg(systemReason(ENOSPC));
    if (systemError != 0) return systemReason(systemError);
    return engineMessage;
}

} // namespace korva::db::sqlite
