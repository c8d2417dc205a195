#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>

// Small RAII layer over the SQLite C API for the host's database objects.
// Private to korva_schema: the engine's own driver has its own wrappers.
namespace korva::schema::sqlite {

// Owns one connection and closes it exactly once, also after a failed open.
struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// Owns one prepared statement and finalizes it exactly once.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Throws korva::Exception naming what failed, the engine's message and code.
[[noreturn]] void throwError(sqlite3* db, const QString& what);

ConnectionPtr openConnection(const QString& path, int flags);
StatementPtr prepare(sqlite3* db, const QString& sql);
// Runs one or more statements without parameters.
void exec(sqlite3* db, const QString& sql);
// One step: true when a row is ready, false when done; throws on error.
bool step(sqlite3* db, sqlite3_stmt* stmt);

void bindText(sqlite3_stmt* stmt, int index, const QString& value);
void bindBlob(sqlite3_stmt* stmt, int index, const QByteArray& value);
QString columnText(sqlite3_stmt* stmt, int index);
QByteArray columnBlob(sqlite3_stmt* stmt, int index);

// A savepoint that is rolled back and released unless release() was called,
// so a routine's partial writes never survive its failure.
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

} // namespace korva::schema::sqlite
