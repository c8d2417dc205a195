#pragma once

#include "platform/db/dialect/unique_key.h"

#include <libpq-fe.h>

#include <vector>

namespace korva::db::postgres {

// Whether the server's catalogue declares each of `keys`, in order, read in
// one statement. Declared means a valid unique index of the table, checked
// at once rather than deferred, without a predicate or expressions, whose
// key columns (not its INCLUDE columns) are among the key's columns; a
// primary-key or unique constraint has one. A key that must hold among NULLs
// needs those columns NOT NULL, or the index's NULLs not distinct. A table
// with inheritance children does not count (the parent's index does not
// cover the children's rows, which a query of the parent reads); a
// partitioned table's index covers every partition. Inside the session's
// transaction the read runs under a savepoint of its own, so that its
// failure leaves that transaction as it was. Throws PostgresError.
std::vector<bool> declaredKeys(PGconn* conn, const dialect::UniqueKeys& keys);

} // namespace korva::db::postgres
