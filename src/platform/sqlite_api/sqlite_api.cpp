/*
 * Wraps the SQLite C API so that each failing result code becomes a SqliteError carrying the
 * engine's message, the extended code and the OS error number. openConnection and prepare return
 * owning pointers. check, step and the bind helpers convert result codes. Savepoint brackets a
 * unit of work and rolls it back unless release is called.
 */
#include "sqlite_api.h"

namespace korva::sqlite {

SqliteError::SqliteError(const QString& what, QString engineMessage, int code, int systemError)
    : korva::Exception(QStringLiteral("%1: %2 (SQLite code %3)").arg(what, engineMessage).arg(code)),
      engineMessage_(std::move(engineMessage)), code_(code), systemError_(systemError) {}

bool SqliteError::concernsFile() const {
    // The low byte is the primary code, so the extended SQLITE_IOERR_READ (266) is classed as
    // SQLITE_IOERR (10).
    switch (code_ & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: return true;
    default: return false;
    }
}

void throwError(sqlite3* db, const QString& what) {
    // With no connection there is no message to read, so the generic SQLITE_ERROR and fixed text
    // are used.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    throw SqliteError(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection"), code,
                      db ? sqlite3_system_errno(db) : 0);
}

void check(sqlite3* db, int rc, const QString& what) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    // The connection's message belongs to this call only when its code is this one.
    const bool sameError = db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff);
    // When the codes differ, the static text for rc is used, together with rc itself and no system
    // error.
    throw SqliteError(what, sameError ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)),
                      sameError ? sqlite3_extended_errcode(db) : rc, sameError ? sqlite3_system_errno(db) : 0);
}

ConnectionPtr openConnection(const QString& path, int flags) {
    // Before the library's first use: no memory statistics, which nothing
    // reads and which take a process-wide lock on every allocation; and a
    // sort's runs start at 16 pages, so that a connection whose main database
    // has large pages (a directory's has 64 KiB) keeps its runs as small as
    // with 4 KiB pages.
    static const bool configured =
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK && sqlite3_config(SQLITE_CONFIG_PMASZ, 16) == SQLITE_OK;
    (void)configured;
    sqlite3* raw = nullptr;
    // sqlite3_open_v2 usually returns a handle even on failure; wrapping it first lets the pointer
    // close it as throwError unwinds, after the message has been read.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    ConnectionPtr db(raw);
    if (rc != SQLITE_OK) throwError(db.get(), QStringLiteral("Cannot open %1").arg(path));
    // With extended codes, the connection reports codes such as SQLITE_IOERR_READ instead of
    // SQLITE_IOERR; concernsFile masks them back.
    check(db.get(), sqlite3_extended_result_codes(db.get(), 1), QStringLiteral("Cannot switch on extended codes"));
    return db;
}

StatementPtr prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    // The byte length spares SQLite a scan for the terminator; only the first statement in sql is
    // compiled, and the rest is ignored.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    StatementPtr stmt(raw);
    if (rc != SQLITE_OK) throwError(db, QStringLiteral("Cannot prepare \"%1\"").arg(sql.simplified()));
    return stmt;
}

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    // sqlite3_exec runs every statement in sql; its error text is allocated by SQLite and must be
    // freed with sqlite3_free.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        // The SQL quoted in the message is cut to 200 characters.
        throw SqliteError(QStringLiteral("\"%1\" failed").arg(sql.simplified().left(200)), message,
                          sqlite3_extended_errcode(db), sqlite3_system_errno(db));
    }
}

bool step(sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, SQLITE_BUSY included, throws; throwError never returns.
    throwError(db, QStringLiteral("\"%1\" failed").arg(QString::fromUtf8(sqlite3_sql(stmt)).simplified()));
}

std::int64_t queryInteger(sqlite3* db, const QString& sql) {
    StatementPtr stmt = prepare(db, sql);
    // Only the first column of the first row is read; further rows are ignored.
    if (!step(db, stmt.get()))
        throw SqliteError(QStringLiteral("\"%1\" returned no row").arg(sql.simplified()), {}, SQLITE_ERROR);
    return sqlite3_column_int64(stmt.get(), 0);
}

namespace {

void checkBind(sqlite3_stmt* stmt, int index, int rc) {
    // The connection comes from the statement, so check can use the engine's message when that
    // message belongs to rc.
    if (rc != SQLITE_OK) check(sqlite3_db_handle(stmt), rc, QStringLiteral("Cannot bind placeholder %1").arg(index));
}

} // namespace

void bindNull(sqlite3_stmt* stmt, int index) { checkBind(stmt, index, sqlite3_bind_null(stmt, index)); }

void bindInt64(sqlite3_stmt* stmt, int index, std::int64_t value) {
    checkBind(stmt, index, sqlite3_bind_int64(stmt, index, value));
}

void bindDouble(sqlite3_stmt* stmt, int index, double value) {
    checkBind(stmt, index, sqlite3_bind_double(stmt, index, value));
}

void bindText(sqlite3_stmt* stmt, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is destroyed when this function
    // returns.
    checkBind(stmt, index, sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT));
}

void bindStaticText(sqlite3_stmt* stmt, int index, const QByteArray& utf8) {
    // SQLITE_STATIC makes no copy: the caller's buffer must stay alive and unchanged until the
    // statement is reset, rebound or finalized.
    checkBind(stmt, index, sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC));
}

void bindBlob(sqlite3_stmt* stmt, int index, const QByteArray& value) {
    checkBind(stmt, index, sqlite3_bind_blob(stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

void bindValue(sqlite3_stmt* stmt, int index, const sqlite3_value* value) {
    checkBind(stmt, index, sqlite3_bind_value(stmt, index, value));
}

QString columnText(sqlite3_stmt* stmt, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    // A NULL column gives a null QString; column_bytes is called after column_text, so it returns
    // the UTF-8 byte count.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, index)) : QString();
}

QByteArray columnBlob(sqlite3_stmt* stmt, int index) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, index));
    // A zero-length blob also comes back as a null pointer, so NULL and empty both give an empty
    // array.
    return data ? QByteArray(data, sqlite3_column_bytes(stmt, index)) : QByteArray();
}

Savepoint::Savepoint(sqlite3* db, const char* name) : db_(db), name_(name) {
    // The name is pasted into the SQL unquoted, so it has to be a plain identifier.
    exec(db_, QStringLiteral("SAVEPOINT %1").arg(QString::fromLatin1(name_)));
}

Savepoint::~Savepoint() {
    if (done_) return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, and RELEASE then removes it;
    // errors are ignored because a destructor must not throw.
    const QByteArray sql = "ROLLBACK TO " + name_ + "; RELEASE " + name_;
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

void Savepoint::release() {
    exec(db_, QStringLiteral("RELEASE %1").arg(QString::fromLatin1(name_)));
    // done_ is set only after RELEASE succeeds; if exec throws, the destructor still rolls back.
    done_ = true;
}

} // namespace korva::sqlite
