#pragma once

#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/translation_cache.h"
#include "platform/db/shown_statement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace korva::db::sqlite {

// One statement ready for SQLite: its text with ?N placeholders and, for each
// placeholder, the module parameter (or a literal the translation took out of
// the text) to bind there.
struct SqliteStatement {
    struct Bind {
        QString parameter;              // lower-case parameter name; empty when literal is set
        std::optional<QString> literal;
    };
    QByteArray sql;
    std::vector<Bind> binds;
};

struct SqliteTranslation {
    std::vector<SqliteStatement> statements;
    bool atomic = false;
};

// The module's statements in the SQLite dialect for one catalog, remembered by
// text. One per driver, shared by its connections.
class SqliteTranslator {
public:
    explicit SqliteTranslator(dialect::Catalog catalog) : dialect_(std::move(catalog)) {}

    // Throws DatabaseError (with the statement) when the text cannot be translated.
    const SqliteTranslation& translate(const QString& moduleText);

private:
    struct Hash {
        std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    dialect::TranslationCache dialect_;
    // Node-based, so references handed out stay valid as it grows.
    std::unordered_map<QString, SqliteTranslation, Hash> converted_;
};

} // namespace korva::db::sqlite
