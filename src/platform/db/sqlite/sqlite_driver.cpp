#include "sqlite_driver.h"

#include "sqlite_connection.h"
#include "sqlite_translation.h"
#include "platform/db/database_error.h"
#include "platform/db/engine.h"
#include "platform/db/dialect/sqlite_builtins.h"
#include "platform/db/login_name.h"

#include <QDir>
#include <QFileInfo>

namespace korva::db {

namespace {

[[noreturn]] void refuse(const QString& message) { throw DatabaseError(message, {{}, {}, {}, 0, false}); }

// ATTACHes the schema file of `dir` under its name; the path is bound, the
// name is the profile's own, never outside input.
void attach(sqlite3* db, const QString& dir, const QString& schemaName) {
    const QString path = QDir(dir).filePath(schemaName + QStringLiteral(".sqlite"));
    if (!QFileInfo(path).isFile())
        refuse(QStringLiteral("'%1' is not a database of this system: the file %2 is missing").arg(dir, path));
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schemaName).toUtf8();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr);
    sqlite::StatementHandle stmt(raw);
    if (rc == SQLITE_OK) {
        const QByteArray utf8 = path.toUtf8();
        sqlite3_bind_text(raw, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(raw);
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        refuse(QStringLiteral("Cannot attach %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Reading a schema proves its file is a database (opening or attaching does not read).
void probe(sqlite3* db, const QString& what, const QString& schemaName) {
    const QByteArray sql = QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schemaName).toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        refuse(QStringLiteral("'%1' is not a database of this system: %2").arg(what, why));
    }
}

} // namespace

SqliteDriver::SqliteDriver(std::shared_ptr<const SqliteProfile> profile)
    : profile_(std::move(profile)), translator_(std::make_shared<sqlite::SqliteTranslator>(profile_->catalog)) {}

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

    sqlite3* raw = nullptr;
    // The engine runs on one thread, so the connection needs no mutex of its
    // own: without it every value read costs a lock and an unlock less.
    const QByteArray mainFile = directory ? QByteArray(":memory:") : info.absoluteFilePath().toUtf8();
    const int rc = sqlite3_open_v2(mainFile.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                   (directory ? SQLITE_OPEN_CREATE : 0), nullptr);
    sqlite::ConnectionHandle db(raw);
    if (rc != SQLITE_OK) refuse(QStringLiteral("Cannot open an embedded connection: %1").arg(sqlite3_errstr(rc)));

    bool ok = false;
    int timeout = params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
    if (!ok || timeout < 0) timeout = 5000;
    sqlite3_busy_timeout(db.get(), timeout);
    sqlite3_extended_result_codes(db.get(), 1);
    // LIKE compares with case, as on the host's server.
    sqlite3_exec(db.get(), "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);

    if (directory) {
        const QString dir = QDir(path).absolutePath();
        for (const QString& schemaName : profile_->schemas) attach(db.get(), dir, schemaName);
        for (const QString& schemaName : profile_->schemas)
            probe(db.get(), QStringLiteral("%1/%2.sqlite").arg(path, schemaName), schemaName);
    } else {
        probe(db.get(), path, QStringLiteral("main"));
    }

    ConnectionContext context;
    context.userName = params.value(QStringLiteral("USER NAME"));
    if (context.userName.isEmpty()) context.userName = loginName();
    context.serverClock = [] { return Engine::instance().serverNow(); };
    dialect::registerOracleBuiltins(db.get());
    auto connection = std::make_shared<sqlite::SqliteConnection>(std::move(db), context.userName, translator_);
    if (profile_->prepare) {
        try {
            connection->keep(profile_->prepare(connection->handle(), context));
        } catch (const DatabaseError&) {
            throw;
        } catch (const Exception& e) {
            refuse(QStringLiteral("Cannot prepare the connection to '%1': %2").arg(path, e.message()));
        }
    }
    return connection;
}

} // namespace korva::db
