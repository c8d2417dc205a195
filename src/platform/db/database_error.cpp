#include "database_error.h"

#include "platform/db/dialect/translation_error.h"

namespace korva::db {

namespace {

// The one place where statement texts enter an error: a text that may carry
// a password (SET ROLE ... IDENTIFIED BY) is withheld, with what was sent.
DatabaseError::Details redacted(DatabaseError::Details details) {
    details.statement = details.statement.trimmed();
    if (dialect::mayHoldSecret(details.statement.toStdString()) ||
        dialect::mayHoldSecret(details.sentText.toStdString())) {
        details.statement = QStringLiteral("<statement withheld: it carries a password>");
        details.sentText.clear();
    }
    return details;
}

} // namespace

DatabaseError::DatabaseError(QString message) : Exception(std::move(message)) {}

DatabaseError::DatabaseError(QString message, Details details)
    : Exception(std::move(message)), details_(redacted(std::move(details))) {}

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
