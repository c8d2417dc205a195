#pragma once

struct sqlite3;

namespace korva::dialect {

// Registers on a connection the functions that translated statements call
// and that do not depend on the host database: oracle_to_char(x) and
// oracle_to_char(x, mask) (see number_format.h). Throws korva::Exception when
// SQLite refuses a registration.
void registerOracleBuiltins(sqlite3* db);

} // namespace korva::dialect
