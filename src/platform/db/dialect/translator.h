#pragma once

#include "catalog.h"
#include "translation_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::dialect {

enum class Target { SQLite, PostgreSQL };

// What to bind at placeholder i+1 of a statement.
struct Bind {
    std::string parameter;              // lower-case parameter name; empty when `literal` is used
    std::optional<std::string> literal; // a value taken out of the text (SET ROLE role and password)
};

struct Statement {
    enum class Kind { Query, Dml, Call, Session } kind;
    std::string sql;
    std::vector<Bind> binds; // placeholders ?1..?N (SQLite) / $1..$N (PostgreSQL) of this statement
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
