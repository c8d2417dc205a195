#include "sqlite_driver.h"

#include "sqlite_connection.h"
#include "sqlite_file_diagnosis.h"
#include "platform/db/database_error.h"
#include "platform/db/engine.h"
#include "platform/db/dialect/sqlite_builtins.h"
#include "platform/db/dialect/translation_cache.h"
#include "platform/db/login_name.h"

#include <QDir>
#include <QThread>

#include <algorithm>

namespace korva::db {

namespace {

namespace api = korva::sqlite;

[[noreturn]] void refuse(const QString& message) { throw DatabaseError(message, {{}, {}, {}, 0, false}); }

// SQLite's worker threads for sorting: as many as the machine has cores
// (SQLite caps the number itself).
int sortThreads() { return std::max(1, QThread::idealThreadCount()); }

// Reading a schema proves its file is a database (opening or attaching does
// not read); an empty file is a valid but empty database and holds none of
// the schema's tables. A failure names the file and what is wrong with it.
void probe(sqlite3* db, const QString& file, const QString& schemaName, bool mustHoldTables) {
    long long tables = 0;
    try {
        tables = api::queryInteger(db, QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName));
    } catch (const api::SqliteError& e) { refuse(sqlite::databaseFileFailure(db, file, e.code(), e.engineMessage())); }
    if (mustHoldTables && tables == 0)
        refuse(QStringLiteral("The database file '%1' holds no tables (it is empty or was never set up); it is not "
                              "a file of a host database")
                   .arg(file));
}

} // namespace

SqliteDriver::SqliteDriver(std::shared_ptr<const SqliteProfile> profile)
    : profile_(std::move(profile)), translations_(std::make_shared<dialect::TranslationCache>(profile_->catalog)) {}

SqliteDriver::~SqliteDriver() = default;

std::shared_ptr<Connection> SqliteDriver::connect(const StringList& params) {
    QString path = params.value(QStringLiteral("PATH"));
    if (path.isEmpty()) path = params.value(QStringLiteral("SERVER NAME"));
    const bool directory = !profile_->schemas.isEmpty();
    if (path.isEmpty())
        refuse(directory ? QStringLiteral("No database directory given (parameter PATH or SERVER NAME)")
                         : QStringLiteral("No database file given (parameter PATH or SERVER NAME)"));
    const QFileInfo info(path);
    if (!info.exists())
        refuse(directory ? QStringLiteral("The database directory '%1' does not exist").arg(path)
                         : QStringLiteral("The database file '%1' does not exist").arg(path));
    if (directory && !info.isDir()) refuse(QStringLiteral("'%1' is not a directory of database files").arg(path));
    if (!directory && !info.isFile()) refuse(QStringLiteral("'%1' is not a database file").arg(path));
    // Each file is looked at before SQLite opens it: a FIFO or a device in a
    // file's place is never opened, and a missing or unreadable file is named.
    if (directory) {
        if (const QString problem = sqlite::databaseDirectoryProblem(path); !problem.isEmpty()) refuse(problem);
        const QDir dir(QDir(path).absolutePath());
        for (const QString& schemaName : profile_->schemas)
            if (const QString problem =
                    sqlite::databaseFileProblem(dir.filePath(schemaName + QStringLiteral(".sqlite")));
                !problem.isEmpty())
                refuse(problem);
    } else if (const QString problem = sqlite::databaseFileProblem(info.absoluteFilePath()); !problem.isEmpty()) {
        refuse(problem);
    }

    api::ConnectionPtr db;
    try {
        // The engine runs on one thread, so the connection needs no mutex of its
        // own: without it every value read costs a lock and an unlock less.
        db = api::openConnection(directory ? QStringLiteral(":memory:") : info.absoluteFilePath(),
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (directory ? SQLITE_OPEN_CREATE : 0));
        bool ok = false;
        int timeout = params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
        if (!ok || timeout < 0) timeout = 5000;
        api::check(db.get(), sqlite3_busy_timeout(db.get(), timeout), QStringLiteral("Cannot set the busy timeout"));
        // LIKE compares with case, as on the host's server. The pragma is
        // deprecated and silently absent from builds without deprecated
        // features, so the result is checked rather than assumed.
        api::exec(db.get(), QStringLiteral("PRAGMA case_sensitive_like = ON"));
        if (api::queryInteger(db.get(), QStringLiteral("SELECT 'a' LIKE 'A'")) != 0)
            refuse(QStringLiteral("This SQLite library cannot compare LIKE with case (it was built without "
                                  "case_sensitive_like); searches would find the wrong rows"));
        // A large sort (the balance statement sorts its boxes twice) is split
        // over worker threads, one per core beside the connection's own.
        api::exec(db.get(), QStringLiteral("PRAGMA threads = %1").arg(sortThreads()));
        // A sort that outgrows memory goes through temporary files in blocks of
        // the main database's page; the empty in-memory main of a directory
        // takes 64 KiB pages, a sixteenth of the system calls of 4 KiB ones.
        if (directory) api::exec(db.get(), QStringLiteral("PRAGMA main.page_size = 65536"));
    } catch (const api::SqliteError& e) {
        refuse(QStringLiteral("Cannot open an embedded connection: %1").arg(e.message()));
    }

    if (directory) {
        // One file per schema, attached under the schema's name; the path is
        // bound, the name is the profile's own, never outside input.
        const QDir dir(QDir(path).absolutePath());
        for (const QString& schemaName : profile_->schemas) {
            const QString file = dir.filePath(schemaName + QStringLiteral(".sqlite"));
            if (!QFileInfo(file).isFile())
                refuse(QStringLiteral("'%1' is not a database of this system: the file %2 is missing").arg(path, file));
            try {
                api::StatementPtr attach =
                    api::prepare(db.get(), QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schemaName));
                api::bindText(attach.get(), 1, file);
                api::step(db.get(), attach.get());
            } catch (const api::SqliteError& e) {
                refuse(sqlite::databaseFileFailure(db.get(), file, e.code(), e.engineMessage()));
            }
        }
        for (const QString& schemaName : profile_->schemas)
            probe(db.get(), dir.filePath(schemaName + QStringLiteral(".sqlite")), schemaName, true);
    } else {
        probe(db.get(), info.absoluteFilePath(), QStringLiteral("main"), false);
    }

    ConnectionContext context;
    context.userName = params.value(QStringLiteral("USER NAME"));
    if (context.userName.isEmpty()) context.userName = loginName();
    context.serverClock = [] { return Engine::instance().serverNow(); };
    dialect::registerOracleBuiltins(db.get(), {context.userName, context.serverClock});
    sqlite3* handle = db.get();
    auto connection = std::make_shared<sqlite::SqliteConnection>(std::move(db), context.userName, translations_);
    {
        const int statementTimeout = params.value(QStringLiteral("STATEMENT TIMEOUT")).toInt();
        bool ok = false;
        int busyTimeout = params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
        if (!ok || busyTimeout < 0) busyTimeout = 5000;
        if (statementTimeout > 0) connection->setStatementTimeout(statementTimeout, busyTimeout);
    }
    if (profile_->prepare) {
        try {
            connection->keep(profile_->prepare(handle, context));
        } catch (const DatabaseError&) { throw; } catch (const api::SqliteError& e) {
            // A locked or damaged file met while preparing is named like one met by a statement.
            const QString failure = sqlite::statementFileFailure(handle, e.code(), e.engineMessage());
            refuse(failure.isEmpty()
                       ? QStringLiteral("Cannot prepare the connection to '%1': %2").arg(path, e.message())
                       : failure);
        } catch (const Exception& e) {
            refuse(QStringLiteral("Cannot prepare the connection to '%1': %2").arg(path, e.message()));
        }
    }
    return connection;
}

} // namespace korva::db
