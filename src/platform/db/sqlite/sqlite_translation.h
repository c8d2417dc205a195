#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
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

// The module's statement in the SQLite dialect, cached by text. Throws
// DatabaseError (with the statement) when the text cannot be translated.
const SqliteTranslation& translateForSqlite(const QString& moduleText);

// The module's text as errors may show it: withheld when it carries a password.
QString shownStatement(const QString& moduleText);

} // namespace korva::db::sqlite
