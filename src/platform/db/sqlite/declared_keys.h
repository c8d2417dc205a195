#pragma once

#include "platform/db/dialect/unique_key.h"

#include <sqlite3.h>

#include <vector>

namespace korva::db::sqlite {

// Whether the attached schemas declare each of `keys`, in order, read in one
// statement over SQLite's table-valued pragmas. Declared means the table's
// rowid column (an INTEGER PRIMARY KEY: unique and never NULL), or a unique
// index without a WHERE clause or expressions (a primary key or UNIQUE
// constraint other than the rowid has one) whose columns are among the key's
// columns. A key that must hold among NULLs needs those columns declared NOT
// NULL: SQLite lets a primary key of a rowid table other than the rowid hold
// NULLs. Throws korva::sqlite::SqliteError.
std::vector<bool> declaredKeys(sqlite3* db, const dialect::UniqueKeys& keys);

} // namespace korva::db::sqlite
