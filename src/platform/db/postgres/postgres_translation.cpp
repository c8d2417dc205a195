#include "postgres_translation.h"

#include "platform/db/database_error.h"
#include "platform/db/dialect/translator.h"
#include "platform/db/shown_statement.h"

namespace korva::db::postgres {

const PostgresTranslation& PostgresTranslator::translate(const QString& moduleText) {
    if (auto it = converted_.find(moduleText); it != converted_.end()) return it->second;
    PostgresTranslation converted;
    try {
        const dialect::Translation& t = dialect_.get(moduleText.toStdString(), dialect::Target::PostgreSQL);
        converted.atomic = t.atomic;
        for (const dialect::Statement& s : t.statements) {
            PostgresStatement statement;
            statement.kind = static_cast<PostgresStatement::Kind>(s.kind);
            statement.sql = QByteArray::fromStdString(s.sql);
            for (const dialect::Bind& b : s.binds) {
                PostgresStatement::Bind bind;
                bind.parameter = QString::fromStdString(b.parameter);
                if (b.literal) bind.literal = QString::fromStdString(*b.literal);
                statement.binds.push_back(std::move(bind));
            }
            converted.statements.push_back(std::move(statement));
        }
    } catch (const dialect::TranslationError& e) {
        throw DatabaseError(e.message(), {shownStatement(moduleText), {}, {}, 0, true});
    }
    return converted_.emplace(moduleText, std::move(converted)).first->second;
}

} // namespace korva::db::postgres
