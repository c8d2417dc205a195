#include "sqlite_driver.h"

#include "sqlite_connection.h"
#include "platform/db/database_error.h"
#include "platform/db/engine.h"
#include "platform/db/dialect/sqlite_builtins.h"
#include "schema/host_session.h"
#include "schema/sqlite/host_database.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <pwd.h>

namespace korva::db {

namespace {

QString loginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

[[noreturn]] void refuse(const QString& message) { throw DatabaseError(message, {{}, {}, {}, 0, false}); }

} // namespace

std::shared_ptr<Connection> SqliteDriver::connect(const StringList& params) {
    QString dir = params.value(QStringLiteral("PATH"));
    if (dir.isEmpty()) dir = params.value(QStringLiteral("SERVER NAME"));
    if (dir.isEmpty()) refuse(QStringLiteral("No database directory given (parameter PATH or SERVER NAME)"));
    const QFileInfo info(dir);
    if (!info.exists()) refuse(QStringLiteral("The database directory '%1' does not exist").arg(dir));
    if (!info.isDir()) refuse(QStringLiteral("'%1' is not a directory of database files").arg(dir));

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
        schema::attachSchemas(db.get(), QDir(dir).absolutePath());
    } catch (const Exception& e) {
        refuse(QStringLiteral("'%1' is not a database of this system: %2").arg(dir, e.message()));
    }
    // ATTACH does not read the files; reading each schema proves it is a database.
    for (const QString& schemaName : schema::schemaNames()) {
        const QByteArray probe = QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName).toUtf8();
        char* error = nullptr;
        if (sqlite3_exec(db.get(), probe.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString why = QString::fromUtf8(error ? error : "unknown error");
            sqlite3_free(error);
            refuse(QStringLiteral("'%1' is not a database of this system: %2.sqlite: %3").arg(dir, schemaName, why));
        }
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
