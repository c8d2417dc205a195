#include "sqlite_translation.h"

#include "platform/db/database_error.h"
#include "platform/db/sql_parameters.h"

#include <unordered_map>

namespace korva::db::sqlite {

const SqliteTranslation& translateForSqlite(const QString& moduleText) {
    static std::unordered_map<QString, SqliteTranslation> cache;
    if (auto it = cache.find(moduleText); it != cache.end()) return it->second;
    const SqlParameters params = parseSqlParameters(moduleText);
    SqliteStatement statement;
    statement.sql = toPositionalPlaceholders(moduleText, params).toUtf8();
    for (const QString& name : params.names) statement.binds.push_back({name.toLower(), std::nullopt});
    SqliteTranslation translation;
    translation.statements.push_back(std::move(statement));
    return cache.emplace(moduleText, std::move(translation)).first->second;
}

} // namespace korva::db::sqlite
