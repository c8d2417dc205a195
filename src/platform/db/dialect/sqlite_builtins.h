#pragma once

struct sqlite3;

namespace korva::dialect {

// Prepares a connection for translated statements: registers the functions
// they call that do not depend on the host database, oracle_to_char(x) and
// oracle_to_char(x, mask) (see number_format.h), and makes a double-quoted
// name in a statement always an identifier, as in Oracle: by default SQLite
// reads an unknown "name" as a string literal, so a misspelt column in a
// search condition would silently compare against its own name. Throws
// korva::Exception when SQLite refuses a step.
void registerOracleBuiltins(sqlite3* db);

} // namespace korva::dialect
