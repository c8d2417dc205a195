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

    namespace api = korva::sqlite;
    api::ConnectionPtr db;
    try {
        // The engine runs on one thread, so the connection needs no mutex of its
        // own: without it every value read costs a lock and an unlock less.
        db = api::openConnection(QStringLiteral(":memory:"),
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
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
    } catch (const api::SqliteError& e) {
        refuse(QStringLiteral("Cannot open an embedded connection: %1").arg(e.message()));
    }

    try {
        schema::attachSchemas(db.get(), QDir(dir).absolutePath());
    } catch (const Exception& e) {
        refuse(QStringLiteral("'%1' is not a database of this system: %2").arg(dir, e.message()));
    }
    // ATTACH does not read the files; reading each schema proves it is a database.
    for (const QString& schemaName : schema::schemaNames()) {
        try {
            api::exec(db.get(), QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName));
        } catch (const api::SqliteError& e) {
            refuse(QStringLiteral("'%1' is not a database of this system: %2.sqlite: %3")
                       .arg(dir, schemaName, e.engineMessage()));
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
