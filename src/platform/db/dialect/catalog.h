#pragma once

#include <set>
#include <string>

namespace korva::dialect {

// Schemas, packages and schema routines of the database a connection sees;
// all names in lower case. Decides what a dotted name in a statement is:
// "a.b(...)" with a known schema a is a schema routine, "a.b.c" with a known
// package a.b is a package routine, and a known session-private table is
// redirected to the connection's private schema. Empty for a plain database:
// every dotted name is then a table or column.
struct Catalog {
    std::set<std::string> schemas;              // "korva", "korva_fis", ...
    std::set<std::string> packages;             // "korva.pkg_korva", ...
    std::set<std::string> routines;             // "korva.permissao_empresa", ...
    std::set<std::string> sessionPrivateTables; // "korva.clausula_in": temp.clausula_in (SQLite),
                                                // pg_temp.clausula_in (PostgreSQL)
};

} // namespace korva::dialect
