/*
 * Fetches the PostgreSQL form of a module's statement from the translation cache, letting the
 * connection's key check decide on equivalents, and turns a translation failure into a refused
 * statement.
 */
#include "postgres_translation.h"

#include "platform/db/database_error.h"
#include "platform/db/shown_statement.h"

namespace korva::db::postgres {

std::shared_ptr<const dialect::Translation> translateForServer(dialect::TranslationCache& cache, ShapeKeys& keys,
                                                               const QString& moduleText) {
    try {
        return cache.get(moduleText.toStdString(), dialect::Target::PostgreSQL,
                         [&](const dialect::UniqueKeys& restsOn) { return keys.hold(restsOn); });
    } catch (const dialect::TranslationError& e) {
        // The refusal carries the statement as shown, so the error names the text that failed.
        throw DatabaseError::statementRefused(e.message(), {shownStatement(moduleText)});
    }
}

} // namespace korva::db::postgres
