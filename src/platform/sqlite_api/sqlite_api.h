#pragma once

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <memory>

// The checked layer over the SQLite C API: every call whose result matters
// goes through here and a failure throws SqliteError with SQLite's own code
// and text, so no return code is silently dropped.
namespace korva::sqlite {

// A failed SQLite call: what was being done, SQLite's message, its
// extended code and the system's error number behind it (0 when none).
class SqliteError : public korva::Exception {
public:
    SqliteError(const QString& what, QString engineMessage, int code, int systemError = 0);
    int code() const { return code_; }
    const QString& engineMessage() const { return engineMessage_; }
    int systemError() const { return systemError_; }
    // Whether the failure concerns a database file (locked, damaged, not a
    // database, unreadable, not writable, full) rather than the statement.
    bool concernsFile() const;

private:
    QString engineMessage_;
    int code_;
    int systemError_;
};

// Owns one connection and closes it exactly once, also after a failed open.
// close_v2 lets statements still alive finish before the connection goes.
struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// Owns one prepared statement and finalizes it exactly once.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Throws SqliteError for the connection's last error.
[[noreturn]] void throwError(sqlite3* db, const QString& what);
// Throws SqliteError unless rc is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void check(sqlite3* db, int rc, const QString& what);

ConnectionPtr openConnection(const QString& path, int flags);
StatementPtr prepare(sqlite3* db, const QString& sql);
// Runs one or more fixed statements without parameters.
void exec(sqlite3* db, const QString& sql);
// One step: true when a row is ready, false when done; throws on error.
bool step(sqlite3* db, sqlite3_stmt* stmt);
// The first column of the first row of a fixed statement; throws when it has no row.
std::int64_t queryInteger(sqlite3* db, const QString& sql);

// Binds by 1-based index; a refused bind (index out of range, text too long)
// throws instead of leaving the placeholder NULL.
void bindNull(sqlite3_stmt* stmt, int index);
void bindInt64(sqlite3_stmt* stmt, int index, std::int64_t value);
void bindDouble(sqlite3_stmt* stmt, int index, double value);
void bindText(sqlite3_stmt* stmt, int index, const QString& value);
// UTF-8 bound without a copy: the bytes must stay unchanged until the statement has run.
void bindStaticText(sqlite3_stmt* stmt, int index, const QByteArray& utf8);
void bindBlob(sqlite3_stmt* stmt, int index, const QByteArray& value);
void bindValue(sqlite3_stmt* stmt, int index, const sqlite3_value* value);

QString columnText(sqlite3_stmt* stmt, int index);
QByteArray columnBlob(sqlite3_stmt* stmt, int index);

// A savepoint that is rolled back and released unless release() was called,
// so partial writes never survive a failure. Opening and releasing throw on
// failure; the rollback in the destructor cannot throw and is best effort.
class Savepoint {
public:
    Savepoint(sqlite3* db, const char* name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    sqlite3* db_;
    QByteArray name_;
    bool done_ = false;
};

} // namespace korva::sqlite
