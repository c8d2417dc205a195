#pragma once

#include <sqlite3.h>

#include <memory>

namespace korva::db::sqlite {

// Owns one connection; closes it once. close_v2 lets statements still alive
// finish before the connection really goes.
struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;

// Owns one prepared statement; finalizes it once.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

} // namespace korva::db::sqlite
