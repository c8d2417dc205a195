/*
 * Turns a module's statement text into SQLite statements with their placeholder binds, converting
 * the dialect cache's translation into Qt strings and remembering the result by text in
 * converted_. A translation error becomes a DatabaseError carrying the shown statement; nothing is
 * stored then, so the same text is translated afresh when it comes again.
 */
#include "sqlite_translation.h"

#include "platform/db/dialect/translator.h"
#include "platform/db/database_error.h"

namespace korva::db::sqlite {

const SqliteTranslation& SqliteTranslator::translate(const QString& moduleText) {
    // Keyed by the module's text, so a statement run again costs one lookup.
    if (auto it = converted_.find(moduleText); it != converted_.end()) return it->second;
    SqliteTranslation converted;
    try {
        const dialect::Translation& t = dialect_.get(moduleText.toStdString(), dialect::Target::SQLite);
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
    // Stored only after a full conversion; the reference returned stays valid as converted_ grows.
    return converted_.emplace(moduleText, std::move(converted)).first->second;
}

} // namespace korva::db::sqlite
