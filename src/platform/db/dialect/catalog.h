#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korva::dialect {

// A column of a session-private table as the server types it.
struct SessionColumn {
    std::string name;       // lower case
    std::string serverType; // "integer", "numeric", "timestamp(0)", "varchar"
    bool notNull = false;
};

// Schemas, packages and schema routines of the database a connection sees;
// all names in lower case. Decides what a dotted name in a statement is:
// "a.b(...)" with a known schema a is a schema routine, "a.b.c" with a known
// package a.b is a package routine, and a known session-private table is
// redirected to the connection's private schema. Empty for a plain database:
// every dotted name is then a table or column, SET ROLE is refused on SQLite
// and no inserted value is converted.
struct Catalog {
    std::set<std::string> schemas;              // "app", "app_sales", ...
    std::set<std::string> packages;             // "app.pkg_session", ...
    std::set<std::string> routines;             // "app.may_see_company", ...
    std::set<std::string> sessionPrivateTables; // "app.pick_list": temp.pick_list (SQLite),
                                                // pg_temp.pick_list (PostgreSQL)
    // SQLite: the function SET ROLE calls with the role and the password
    // (NULL without one), "app_set_role"; empty when the database has none.
    std::string setRoleFunction;
    // PostgreSQL: a value that INSERT ... VALUES gives one of these columns of
    // a session-private table is passed as text through the named function
    // before it is stored (where the embedded database's table converts it
    // itself). Keyed by "schema.table.column":
    // {"app.pick_list.amount", "app.text_to_number"}.
    std::map<std::string, std::string> insertConversions;
    // PostgreSQL: the session-private tables whose rows the client keeps, by
    // name, with their columns in order. A session then needs no table of its
    // own on the server, so it runs on a read-only standby, as a read-only
    // login and through a pooler that hands each transaction another server
    // session: a statement reads the client's rows bound as arrays, and a
    // change is worked out by the server as a SELECT whose rows the client
    // applies. A session-private table not listed here lives in the server
    // session (pg_temp).
    std::map<std::string, std::vector<SessionColumn>> clientKeptTables;
};

} // namespace korva::dialect
