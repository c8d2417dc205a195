#pragma once

#include "platform/date_time.h"

#include <QString>

#include <functional>

struct sqlite3;

namespace korva::dialect {

// What USER and SYSDATE read on one connection.
struct ConnectionValues {
    QString userName;                       // USER, as given
    std::function<korva::DateTime()> clock; // SYSDATE; empty: the system clock
};

// Prepares a connection for translated statements: registers the functions
// they call on every database, whatever its profile: oracle_to_char(x) and
// oracle_to_char(x, mask) (see number_format.h), oracle_user() and
// oracle_sysdate() (the clock to the second, as "YYYY-MM-DD HH:MM:SS"), and
// makes a double-quoted name in a statement always an identifier, as in
// Oracle: by default SQLite reads an unknown "name" as a string literal, so a
// misspelt column in a search condition would silently compare against its
// own name. Throws korva::Exception when SQLite refuses a step.
void registerOracleBuiltins(sqlite3* db, const ConnectionValues& values);

} // namespace korva::dialect
