/*
 * Errors show the module's text trimmed, or a fixed notice when dialect::mayHoldSecret flags it.
 */
#include "shown_statement.h"

#include "dialect/translation_error.h"

namespace korva::db {

QString shownStatement(const QString& moduleText) {
    if (dialect::mayHoldSecret(moduleText.toStdString()))
        return QStringLiteral("<statement withheld: it carries a password>");
    return moduleText.trimmed();
}

} // namespace korva::db
