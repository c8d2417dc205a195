#include "sqlite_translation.h"

#include "platform/db/dialect/translator.h"
#include "platform/db/database_error.h"

#include <QHash>

#include <unordered_map>

namespace korva::db::sqlite {

QString shownStatement(const QString& moduleText) {
    if (dialect::mayHoldSecret(moduleText.toStdString()))
        return QStringLiteral("<statement withheld: it carries a password>");
    return moduleText.trimmed();
}

const SqliteTranslation& translateForSqlite(const QString& moduleText) {
    // Keyed by the module's text, so a statement run again costs one lookup.
    struct Hash {
        std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    // Node-based, so references handed out stay valid as it grows.
    static std::unordered_map<QString, SqliteTranslation, Hash> cache;
    if (auto it = cache.find(moduleText); it != cache.end()) return it->second;
    SqliteTranslation converted;
    try {
        const dialect::Translation& t = dialect::translateCached(moduleText.toStdString(), dialect::Target::SQLite);
        converted.atomic = t.atomic;
        for (const dialect::Statement& s : t.statements) {
            SqliteStatement statement;
            statement.sql = QByteArray::fromStdString(s.sql);
            for (const dialect::Bind& b : s.binds) {
                SqliteStatement::Bind bind;
                bind.parameter = QString::fromStdString(b.parameter);
                if (b.literal) bind.literal = QString::fromStdString(*b.literal);
                statement.binds.push_back(std::move(bind));
            }
            converted.statements.push_back(std::move(statement));
        }
    } catch (const dialect::TranslationError& e) {
        throw DatabaseError(e.message(), {shownStatement(moduleText), {}, {}, 0, true});
    }
    return cache.emplace(moduleText, std::move(converted)).first->second;
}

} // namespace korva::db::sqlite
