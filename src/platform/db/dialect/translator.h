#pragma once

#include "catalog.h"
#include "translation_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::dialect {

enum class Target { SQLite, PostgreSQL };

// One column of a table the client keeps (Catalog::clientKeptTables), bound
// whole as an array.
struct ClientColumn {
    std::string table;  // "app.pick_list"
    std::size_t column; // index into the table's columns
};

// What to bind at placeholder i+1 of a statement.
struct Bind {
    std::string parameter;                           // lower-case parameter name; empty when `literal` is used
    std::optional<std::string> literal;              // a value taken out of the text (SET ROLE role and password)
    std::optional<ClientColumn> rows = std::nullopt; // the client's rows of a kept table, one column as an array
};

// A change to a table the client keeps: the statement's SQL is a SELECT that
// the server evaluates without writing anything, and the connection applies
// its rows. Insert: each row is a new row of `columns` (the others NULL).
// Delete: each row is the number (from 1) of a row to remove. Update: each
// row is such a number followed by the new values of `columns`.
struct ClientChange {
    enum class Operation { Insert, Delete, Update } operation;
    std::string table;
    std::vector<std::size_t> columns;
};

struct Statement {
    enum class Kind { Query, Dml, Call, Session } kind;
    std::string sql;
    std::vector<Bind> binds; // placeholders ?1..?N (SQLite) / $1..$N (PostgreSQL) of this statement
    std::optional<ClientChange> change = std::nullopt; // set when the statement changes a table the client keeps
};

struct Translation {
    std::vector<Statement> statements; // run in order; several for an anonymous block
    bool atomic = false;               // run the list inside one savepoint
    std::vector<std::string> warnings; // "W_...: ..." texts; never hold a password
};

// Translates one statement written in the module's Oracle dialect. Pure: the
// result depends only on the text, the target and the catalog. Statement kinds
// and functions outside the mapping pass through (after parameter conversion)
// for the database to judge; constructs that cannot be translated without
// changing the result throw TranslationError.
Translation translate(std::string_view oracleSql, Target target, const Catalog& catalog);

} // namespace korva::dialect
