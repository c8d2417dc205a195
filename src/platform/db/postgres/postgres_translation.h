#pragma once

#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/translation_cache.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace korva::db::postgres {

// One statement ready for the server: its text with $N placeholders and, for
// each placeholder, the module parameter (or a literal the translation took
// out of the text) to bind there.
struct PostgresStatement {
    struct Bind {
        QString parameter;              // lower-case parameter name; empty when literal is set
        std::optional<QString> literal;
    };
    enum class Kind { Query, Dml, Call, Session } kind = Kind::Query;
    QByteArray sql;
    std::vector<Bind> binds;
};

struct PostgresTranslation {
    std::vector<PostgresStatement> statements;
    bool atomic = false;
};

// The module's statements in the PostgreSQL dialect for one catalog,
// remembered by text. One per driver, shared by its connections.
class PostgresTranslator {
public:
    explicit PostgresTranslator(dialect::Catalog catalog) : dialect_(std::move(catalog)) {}

    // Throws DatabaseError (with the statement) when the text cannot be translated.
    const PostgresTranslation& translate(const QString& moduleText);

private:
    struct Hash {
        std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    dialect::TranslationCache dialect_;
    std::unordered_map<QString, PostgresTranslation, Hash> converted_;
};

} // namespace korva::db::postgres
