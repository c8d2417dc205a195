#include "database_error.h"

namespace korva::db {

DatabaseError::DatabaseError(QString message) : Exception(std::move(message)) {}

DatabaseError::DatabaseError(QString message, Details details)
    : Exception(std::move(message)), details_(std::move(details)) {}

QString DatabaseError::technicalText() const {
    QString text = message();
    if (details_.engineCode != 0) text += QStringLiteral("\nEngine code: %1").arg(details_.engineCode);
    if (!details_.sqlState.isEmpty()) text += QStringLiteral("\nSQLSTATE: %1").arg(details_.sqlState);
    if (!details_.statement.isEmpty()) text += QStringLiteral("\nStatement:\n") + details_.statement;
    if (!details_.sentText.isEmpty() && details_.sentText != details_.statement)
        text += QStringLiteral("\nSent as:\n") + details_.sentText;
    if (!details_.connectionUsable) text += QStringLiteral("\nThe connection can no longer be used.");
    return text;
}

} // namespace korva::db
