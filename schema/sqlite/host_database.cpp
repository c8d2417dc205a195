/*
 * Builds and opens the host's embedded database: six SQLite files, one per schema, in one
 * directory. createEmptyDatabase checks the directory, runs each schema's compiled-in DDL inside a
 * savepoint and, in the korva file, stores the KORVA_USER password digest; CreationGuard deletes
 * what was made if any step throws. attachSchemas later attaches the same files under their schema
 * names, and setRolePassword rewrites one role's digest in korva.sqlite.
 */
#include "host_database.h"

#include "role_password.h"
#include "sqlite_handles.h"

#include "platform/db/sqlite/sqlite_file_diagnosis.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace korva::schema {

using namespace korva::schema::sqlite;

namespace {

// For example, dir /data and schema korva_fis give /data/korva_fis.sqlite.
QString schemaFile(const QString& dir, const QString& schema) {
    return QDir(dir).filePath(schema + QStringLiteral(".sqlite"));
}

// Removes the files (and the directory) a failed creation made, unless the
// creation finished; a half-made database is never left behind.
class CreationGuard {
public:
    CreationGuard(QString dir, bool removeDir) : dir_(std::move(dir)), removeDir_(removeDir) {}
    // Runs on every exit of createEmptyDatabase. It removes each schema's file together with its
    // journal, WAL and shared-memory files, whether or not each was made. It removes the directory
    // only when this creation made it.
    ~CreationGuard() {
        if (done_) return;
        for (const QString& schema : schemaNames())
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(schemaFile(dir_, schema) + QLatin1String(suffix));
        if (removeDir_) QDir().rmdir(dir_);
    }
    CreationGuard(const CreationGuard&) = delete;
    CreationGuard& operator=(const CreationGuard&) = delete;
    void done() { done_ = true; }

private:
    QString dir_;
    bool removeDir_;
    bool done_ = false;
};

// Sets or clears the salt, hash and iteration count of one papel row in the korva file. An empty
// password writes nulls in all three.
void writeRolePassword(sqlite3* korva, const QString& role, const QString& password) {
    StatementPtr stmt =
        prepare(korva, QStringLiteral("UPDATE papel SET sal = ?1, hash_senha = ?2, iteracoes = ?3 WHERE nome = ?4"));
    if (password.isEmpty()) {
        bindNull(stmt.get(), 1);
        bindNull(stmt.get(), 2);
        bindNull(stmt.get(), 3);
    } else {
        const PasswordDigest digest = digestPassword(password);
        bindBlob(stmt.get(), 1, digest.salt);
        bindBlob(stmt.get(), 2, digest.hash);
        bindInt64(stmt.get(), 3, digest.iterations);
    }
    bindText(stmt.get(), 4, role);
    step(korva, stmt.get());
    // sqlite3_changes counts the rows the UPDATE changed, so zero means no role has that name.
    if (sqlite3_changes(korva) == 0) throw korva::Exception(QStringLiteral("The role %1 does not exist").arg(role));
}

} // namespace

QStringList schemaNames() {
    return {QStringLiteral("korva"),     QStringLiteral("korva_fis"), QStringLiteral("korva_ven"),
            QStringLiteral("korva_pcp"), QStringLiteral("korva_mat"), QStringLiteral("korva_pec")};
}

QString schemaDdl(const QString& schemaName) {
    QFile file(QStringLiteral(":/schema/%1.sql").arg(schemaName));
    // A missing main file throws. A schema with no part files simply returns the main file's DDL.
    if (!file.open(QIODevice::ReadOnly)) throw korva::Exception(QStringLiteral("No DDL for schema %1").arg(schemaName));
    QString ddl = QString::fromUtf8(file.readAll());
    // Tables kept in small files of their own, "<schema>.<part>.sql", follow in name order.
    const QDir resources(QStringLiteral(":/schema"));
    for (const QString& part : resources.entryList({schemaName + QStringLiteral(".*.sql")}, QDir::Files, QDir::Name)) {
        QFile partFile(resources.filePath(part));
        if (!partFile.open(QIODevice::ReadOnly))
            throw korva::Exception(QStringLiteral("Cannot read the DDL part %1").arg(part));
        ddl += u'\n' + QString::fromUtf8(partFile.readAll());
    }
    return ddl;
}

void attachSchemas(sqlite3* db, const QString& dir) {
    for (const QString& schema : schemaNames()) {
        const QString path = schemaFile(dir, schema);
        // Checked before ATTACH, because ATTACH on a missing path would create a new empty file.
        if (!QFileInfo(path).isFile())
            throw korva::Exception(QStringLiteral("%1 is not a host database: the file %2 is missing").arg(dir, path));
        // The schema name is one of ours, never outside input; the path is bound.
        StatementPtr stmt = prepare(db, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema));
        bindText(stmt.get(), 1, path);
        step(db, stmt.get());
    }
}

void createEmptyDatabase(const QString& dir, const InitOptions& options) {
    // The path is made absolute and cleaned, so the parent check, mkdir and the messages all refer
    // to one location.
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw korva::Exception(
            QStringLiteral("Cannot create %1: the directory %2 does not exist").arg(path, info.dir().path()));
    if (info.exists() && !info.isDir())
        throw korva::Exception(QStringLiteral("Cannot create %1: it is a file, not a directory").arg(path));
    const bool existed = info.exists();
    // Hidden and system entries count too, so a directory holding only dotfiles is refused.
    if (existed && !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw korva::Exception(
            QStringLiteral("Cannot create %1: the directory is not empty (an existing database is never overwritten)")
                .arg(path));
    // Only the last path component is created; a missing parent was already refused above.
    if (!existed && ::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        throw korva::Exception(QStringLiteral("Cannot create the directory %1: %2")
                                   .arg(path, QString::fromLocal8Bit(std::strerror(errno))));

    // The guard starts only after the directory checks, so a refusal above removes nothing. The
    // directory itself is removed only when it was made here.
    CreationGuard guard(path, !existed);
    for (const QString& schema : schemaNames()) {
        const QString file = schemaFile(path, schema);
        try {
            ConnectionPtr db = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // Each file commits in its own savepoint. A failure rolls back that file, and the
            // guard removes the files of earlier schemas.
            Savepoint transaction(db.get(), "korva_create");
            exec(db.get(), schemaDdl(schema));
            // Only the korva file holds papel. With an empty password, KORVA_USER keeps the
            // columns its DDL gave it.
            if (schema == QLatin1String("korva") && !options.rolePassword.isEmpty())
                writeRolePassword(db.get(), QStringLiteral("KORVA_USER"), options.rolePassword);
            transaction.release();
        } catch (const SqliteError& e) {
            // Said in words (a full disk, a refused write), with the file; the
            // guard then removes every file made so far.
            throw korva::Exception(
                QStringLiteral("Cannot create the database file '%1': %2")
                    .arg(file, db::sqlite::writeFailureReason(file, e.code(), e.systemError(), e.engineMessage())));
        }
    }
    // Reached only after all six files have committed; from here on the guard keeps them.
    guard.done();
}

void setRolePassword(const QString& dir, const QString& role, const QString& password) {
    const QString path = schemaFile(dir, QStringLiteral("korva"));
    if (!QFileInfo(path).isFile())
        throw korva::Exception(QStringLiteral("%1 is not a host database: the file %2 is missing").arg(dir, path));
    // Opened without SQLITE_OPEN_CREATE, after the file check, so a wrong directory is never given
    // a new file.
    ConnectionPtr db = openConnection(path, SQLITE_OPEN_READWRITE);
    writeRolePassword(db.get(), role, password);
}

} // namespace korva::schema
