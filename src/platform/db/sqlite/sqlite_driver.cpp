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

[[noreturn]] void refuse(const QString& message) { throw DatabaseError::connectionFailed(message); }

// A failure of SQLite while a file is opened: the file's own message, its
// kind (a locked or damaged file, else no connection) and SQLite's code.
[[noreturn]] void refuseFile(sqlite3* db, const QString& file, const api::SqliteError& e) {
    throw DatabaseError::connectionFailed(sqlite::databaseFileFailure(db, file, e.code(), e.engineMessage()),
                                          sqlite::fileFailureKind(e.code(), DatabaseError::Kind::CannotConnect),
                                          {e.engineMessage(), e.code()});
}

// SQLite's worker threads for sorting: as many as the machine has cores
// (SQLite caps the number itself).
int sortThreads() { return std::max(1, QThread::idealThreadCount()); }

// The connection's parameters, read once.
struct ConnectOptions {
    QString path;               // PATH, else SERVER NAME
    bool directory = false;     // the profile names schemas: a directory with one file per schema
    int busyTimeoutMs = 5000;   // BUSY TIMEOUT, unless absent or not a number of 0 or more
    int statementTimeoutMs = 0; // STATEMENT TIMEOUT; none unless above 0
    QString userName;           // USER NAME, else the login name
};

ConnectOptions optionsOf(const StringList& params, const SqliteProfile& profile) {
    ConnectOptions options;
    options.path = params.value(QStringLiteral("PATH"));
    if (options.path.isEmpty()) options.path = params.value(QStringLiteral("SERVER NAME"));
    options.directory = !profile.schemas.isEmpty();
    bool ok = false;
    const int busy = params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
    if (ok && busy >= 0) options.busyTimeoutMs = busy;
    options.statementTimeoutMs = params.value(QStringLiteral("STATEMENT TIMEOUT")).toInt();
    options.userName = params.value(QStringLiteral("USER NAME"));
    if (options.userName.isEmpty()) options.userName = loginName();
    return options;
}

// The file of schema `schemaName` in the database directory `dir`.
QString schemaFile(const QDir& dir, const QString& schemaName) {
    return dir.filePath(schemaName + QStringLiteral(".sqlite"));
}

// Refuses a path that is not there or not of the kind asked for; each file is
// looked at before SQLite opens it, so a FIFO or a device in a file's place is
// never opened, and a missing or unreadable file is named. Answers the
// absolute path.
QString checkedPath(const ConnectOptions& options, const SqliteProfile& profile) {
    const bool directory = options.directory;
    const QString& path = options.path;
    if (path.isEmpty())
        refuse(directory ? QStringLiteral("No database directory given (parameter PATH or SERVER NAME)")
                         : QStringLiteral("No database file given (parameter PATH or SERVER NAME)"));
    const QFileInfo info(path);
    if (!info.exists())
        refuse(directory ? QStringLiteral("The database directory '%1' does not exist").arg(path)
                         : QStringLiteral("The database file '%1' does not exist").arg(path));
    if (directory && !info.isDir()) refuse(QStringLiteral("'%1' is not a directory of database files").arg(path));
    if (!directory && !info.isFile()) refuse(QStringLiteral("'%1' is not a database file").arg(path));
    if (!directory) {
        if (const QString problem = sqlite::databaseFileProblem(info.absoluteFilePath()); !problem.isEmpty())
            refuse(problem);
        return info.absoluteFilePath();
    }
    if (const QString problem = sqlite::databaseDirectoryProblem(path); !problem.isEmpty()) refuse(problem);
    const QDir dir(QDir(path).absolutePath());
    for (const QString& schemaName : profile.schemas)
        if (const QString problem = sqlite::databaseFileProblem(schemaFile(dir, schemaName)); !problem.isEmpty())
            refuse(problem);
    return dir.absolutePath();
}

// Opens the plain file, or an in-memory main for a directory's files, with
// the settings every connection has.
api::ConnectionPtr openWithSettings(const ConnectOptions& options, const QString& location) {
    try {
        // The engine runs on one thread, so the connection needs no mutex of its
        // own: without it every value read costs a lock and an unlock less.
        api::ConnectionPtr db = api::openConnection(options.directory ? QStringLiteral(":memory:") : location,
                                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                                        (options.directory ? SQLITE_OPEN_CREATE : 0));
        api::check(db.get(), sqlite3_busy_timeout(db.get(), options.busyTimeoutMs),
                   QStringLiteral("Cannot set the busy timeout"));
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
        if (options.directory) api::exec(db.get(), QStringLiteral("PRAGMA main.page_size = 65536"));
        return db;
    } catch (const api::SqliteError& e) {
        throw DatabaseError::connectionFailed(QStringLiteral("Cannot open an embedded connection: %1").arg(e.message()),
                                              DatabaseError::Kind::CannotConnect, {e.engineMessage(), e.code()});
    }
}

// Reading a schema proves its file is a database (opening or attaching does
// not read); an empty file is a valid but empty database and holds none of
// the schema's tables. A failure names the file and what is wrong with it.
void probe(sqlite3* db, const QString& file, const QString& schemaName, bool mustHoldTables) {
    long long tables = 0;
    try {
        tables = api::queryInteger(db, QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName));
    } catch (const api::SqliteError& e) { refuseFile(db, file, e); }
    if (mustHoldTables && tables == 0)
        refuse(QStringLiteral("The database file '%1' holds no tables (it is empty or was never set up); it is not "
                              "a file of a host database")
                   .arg(file));
}

// Attaches one file per schema of a directory, under the schema's name, and
// reads each; a plain file is read as the main database.
void attachSchemas(sqlite3* db, const ConnectOptions& options, const QString& location, const SqliteProfile& profile) {
    if (!options.directory) {
        probe(db, location, QStringLiteral("main"), false);
        return;
    }
    // The path is bound; the name is the profile's own, never outside input.
    const QDir dir(location);
    for (const QString& schemaName : profile.schemas) {
        const QString file = schemaFile(dir, schemaName);
        if (!QFileInfo(file).isFile())
            refuse(QStringLiteral("'%1' is not a database of this system: the file %2 is missing")
                       .arg(options.path, file));
        try {
            api::StatementPtr attach = api::prepare(db, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schemaName));
            api::bindText(attach.get(), 1, file);
            api::step(db, attach.get());
        } catch (const api::SqliteError& e) { refuseFile(db, file, e); }
    }
    for (const QString& schemaName : profile.schemas) probe(db, schemaFile(dir, schemaName), schemaName, true);
}

// Lets the profile prepare the new connection (host routines, session state).
// A locked or damaged file met while preparing is named like one met by a
// statement.
void prepareWithProfile(sqlite::SqliteConnection& connection, const ConnectOptions& options,
                        const ConnectionContext& context, const SqliteProfile& profile) {
    if (!profile.prepare) return;
    const auto cannotPrepare = [&](const QString& reason) {
        return QStringLiteral("Cannot prepare the connection to '%1': %2").arg(options.path, reason);
    };
    try {
        connection.keep(profile.prepare(connection.handle(), context));
    } catch (const DatabaseError&) { throw; } catch (const api::SqliteError& e) {
        const QString failure = sqlite::statementFileFailure(connection.handle(), e.code(), e.engineMessage());
        throw DatabaseError::connectionFailed(
            failure.isEmpty() ? cannotPrepare(e.message()) : failure,
            failure.isEmpty() ? DatabaseError::Kind::CannotConnect
                              : sqlite::fileFailureKind(e.code(), DatabaseError::Kind::CannotConnect),
            {e.engineMessage(), e.code()});
    } catch (const Exception& e) { refuse(cannotPrepare(e.message())); }
}

} // namespace

SqliteDriver::SqliteDriver(std::shared_ptr<const SqliteProfile> profile)
    : profile_(std::move(profile)), translations_(std::make_shared<dialect::TranslationCache>(profile_->catalog)) {}

SqliteDriver::~SqliteDriver() = default;

std::shared_ptr<Connection> SqliteDriver::connect(const StringList& params) {
    const ConnectOptions options = optionsOf(params, *profile_);
    const QString location = checkedPath(options, *profile_);
    api::ConnectionPtr db = openWithSettings(options, location);
    attachSchemas(db.get(), options, location, *profile_);

    ConnectionContext context;
    context.userName = options.userName;
    context.serverClock = [] { return Engine::instance().serverNow(); };
    dialect::registerOracleBuiltins(db.get(), {context.userName, context.serverClock});
    auto connection = std::make_shared<sqlite::SqliteConnection>(std::move(db), context.userName, translations_);
    if (options.statementTimeoutMs > 0)
        connection->setStatementTimeout(options.statementTimeoutMs, options.busyTimeoutMs);
    prepareWithProfile(*connection, options, context, *profile_);
    return connection;
}

} // namespace korva::db
