/*
 * Thin wrappers over the SQLite C API. Failure codes become korva::Exception messages carrying the
 * engine's text and extended code. Connections and statements come back in owning pointers, and
 * text is bound and read as UTF-8. Savepoint rolls back when it leaves scope unless release ran
 * first.
 */
#include "sqlite_handles.h"

#include "platform/exception.h"

namespace korva::schema::sqlite {

void throwError(sqlite3* db, const QString& what) {
    // A null connection gives the generic SQLITE_ERROR and a fixed message.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
    throw korva::Exception(QStringLiteral("%1: %2 (SQLite code %3)").arg(what, message).arg(code));
}

ConnectionPtr openConnection(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // The handle is wrapped before rc is checked: SQLite can return a handle even when opening
    // fails, and the pointer then closes it as throwError unwinds.
    ConnectionPtr db(raw);
    if (rc != SQLITE_OK)
        throwError(db.get(), QStringLiteral("Cannot open %1").arg(path));
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

StatementPtr prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in sql is prepared; text with no statement, such as only a comment,
    // gives SQLITE_OK and a null statement.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    StatementPtr stmt(raw);
    if (rc != SQLITE_OK)
        throwError(db, QStringLiteral("Cannot prepare \"%1\"").arg(sql.simplified()));
    return stmt;
}

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        throw korva::Exception(QStringLiteral("\"%1\" failed: %2 (SQLite code %3)")
                                   .arg(sql.simplified().left(200), message)
                                   .arg(sqlite3_extended_errcode(db)));
    }
}

// True for a row, false once the statement is done; any other code throws.
bool step(sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwError(db, QStringLiteral("\"%1\" failed").arg(QString::fromUtf8(sqlite3_sql(stmt)).simplified()));
}

void bindText(sqlite3_stmt* stmt, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is gone when this
    // function returns.
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt* stmt, int index, const QByteArray& value) {
    sqlite3_bind_blob(stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* stmt, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, index)) : QString();
}

QByteArray columnBlob(sqlite3_stmt* stmt, int index) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, index));
    // A NULL column and a zero-length blob both give an empty QByteArray.
    return data ? QByteArray(data, sqlite3_column_bytes(stmt, index)) : QByteArray();
}

Savepoint::Savepoint(sqlite3* db, const char* name) : db_(db), name_(name) {
    exec(db_, QStringLiteral("SAVEPOINT %1").arg(QString::fromLatin1(name_)));
}

Savepoint::~Savepoint() {
    if (done_)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE follows; errors are
    // ignored so the destructor never throws.
    const QByteArray sql = "ROLLBACK TO " + name_ + "; RELEASE " + name_;
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

void Savepoint::release() {
    exec(db_, QStringLiteral("RELEASE %1").arg(QString::fromLatin1(name_)));
    // done_ is set only after RELEASE succeeds, so a failed release still leaves the rollback to
    // the destructor.
    done_ = true;
}

} // namespace korva::schema::sqlite
