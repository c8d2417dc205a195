#include "sqlite_driver.h"

#include "sqlite_connection.h"
#include "sqlite_file_diagnosis.h"
#include "platform/db/database_error.h"
#include "platform/db/engine.h"
#include "platform/db/dialect/sqlite_builtins.h"
#include "schema/host_session.h"
#include "schema/sqlite/host_database.h"

#include <QDir>

#include <unistd.h>
#include <pwd.h>

namespace korva::db {

namespace {

QString loginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

[[noreturn]] void refuse(const QString& message) { throw DatabaseError(message, {{}, {}, {}, 0, false}); }

QString schemaFile(const QString& dir, const QString& schemaName) {
    return QDir(dir).filePath(schemaName + QStringLiteral(".sqlite"));
}

} // namespace

std::shared_ptr<Connection> SqliteDriver::connect(const StringList& params) {
    QString dir = params.value(QStringLiteral("PATH"));
    if (dir.isEmpty()) dir = params.value(QStringLiteral("SERVER NAME"));
    if (dir.isEmpty()) refuse(QStringLiteral("No database directory given"));
    if (const QString problem = sqlite::databaseDirectoryProblem(dir); !problem.isEmpty()) refuse(problem);
    // Each file is looked at before SQLite opens it: a FIFO or a device in a
    // file's place is never opened, and a missing file is named as missing.
    const QString absoluteDir = QDir(dir).absolutePath();
    for (const QString& schemaName : schema::schemaNames())
        if (const QString problem = sqlite::databaseFileProblem(schemaFile(absoluteDir, schemaName)); !problem.isEmpty())
            refuse(problem);

    sqlite3* raw = nullptr;
    // The engine runs on one thread, so the connection needs no mutex of its
    // own: without it every value read costs a lock and an unlock less.
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    sqlite::ConnectionHandle db(raw);
    if (rc != SQLITE_OK) refuse(QStringLiteral("Cannot open an embedded connection: %1").arg(sqlite3_errstr(rc)));

    bool ok = false;
    int timeout = params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
    if (!ok || timeout < 0) timeout = 5000;
    sqlite3_busy_timeout(db.get(), timeout);
    sqlite3_extended_result_codes(db.get(), 1);
    // LIKE compares with case, as on the host's server.
    sqlite3_exec(db.get(), "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);

    try {
        schema::attachSchemas(db.get(), absoluteDir);
    } catch (const Exception& e) {
        // ATTACH reads each file's schema; the first schema not attached is the file that failed.
        for (const QString& schemaName : schema::schemaNames())
            if (sqlite3_db_filename(db.get(), schemaName.toUtf8().constData()) == nullptr)
                refuse(sqlite::databaseFileFailure(db.get(), schemaFile(absoluteDir, schemaName),
                                                   sqlite3_extended_errcode(db.get()),
                                                   QString::fromUtf8(sqlite3_errmsg(db.get()))));
        refuse(e.message());
    }
    // Reading each schema proves the file is a database of this system; an
    // empty file is a valid but empty database, and holds none of its tables.
    for (const QString& schemaName : schema::schemaNames()) {
        const QString file = schemaFile(absoluteDir, schemaName);
        const QByteArray probe = QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName).toUtf8();
        sqlite3_stmt* rawProbe = nullptr;
        int probeRc = sqlite3_prepare_v2(db.get(), probe.constData(), int(probe.size()), &rawProbe, nullptr);
        const sqlite::StatementHandle stmt(rawProbe);
        if (probeRc == SQLITE_OK) probeRc = sqlite3_step(stmt.get());
        if (probeRc != SQLITE_ROW)
            refuse(sqlite::databaseFileFailure(db.get(), file, sqlite3_extended_errcode(db.get()),
                                               QString::fromUtf8(sqlite3_errmsg(db.get()))));
        if (sqlite3_column_int64(stmt.get(), 0) == 0)
            refuse(QStringLiteral("The database file '%1' holds no tables (it is empty or was never set up); it is not "
                                  "a file of a host database").arg(file));
    }

    auto session = std::make_unique<schema::HostSession>();
    session->userName = params.value(QStringLiteral("USER NAME"));
    if (session->userName.isEmpty()) session->userName = loginName();
    session->serverClock = [] { return Engine::instance().serverNow(); };
    dialect::registerOracleBuiltins(db.get());
    schema::prepareConnection(db.get(), session.get());
    return std::make_shared<sqlite::SqliteConnection>(std::move(db), std::move(session));
}

} // namespace korva::db
