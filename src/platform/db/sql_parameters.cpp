#include "sql_parameters.h"

#include "platform/db/dialect/tokenizer.h"

namespace korva::db {

SqlParameters parseSqlParameters(const QString& text) {
    SqlParameters result;
    for (const std::string& name : dialect::parameterNames(text.toStdString())) {
        const QString n = QString::fromStdString(name);
        // The lexer folds ASCII only; a name differing in the case of another script is the same parameter.
        if (!result.names.contains(n, Qt::CaseInsensitive)) result.names.append(n);
    }
    return result;
}

} // namespace korva::db
