/*
 * Builds the engine's DatabaseError values. Each factory fills a Details record and hands it to
 * the private constructor, which passes it through redacted before storing it. Errors made by
 * withTexts take the same path, so a stored error never keeps a statement or sent text that
 * mayHoldSecret flags. technicalText renders the stored details for an error window.
 */
#include "database_error.h"

#include "platform/db/dialect/translation_error.h"

namespace korva::db {

namespace {

// The one place where statement texts enter an error: a text that may carry
// a password (SET ROLE ... IDENTIFIED BY) is withheld, with what was sent.
DatabaseError::Details redacted(DatabaseError::Details details) {
    // The trimmed statement is both what is checked and what is stored, while sentText is kept as
    // given. A secret in either text withholds both.
    details.statement = details.statement.trimmed();
    if (dialect::mayHoldSecret(details.statement.toStdString()) ||
        dialect::mayHoldSecret(details.sentText.toStdString())) {
        details.statement = QStringLiteral("<statement withheld: it carries a password>");
        details.sentText.clear();
    }
    return details;
}

} // namespace

// Details keep their defaults: kind Other, no texts, engine code 0 and a usable connection, so
// there is nothing to redact.
DatabaseError::DatabaseError(QString message) : Exception(std::move(message)) {}

DatabaseError::DatabaseError(QString message, Details details)
    : Exception(std::move(message)), details_(redacted(std::move(details))) {}

// There is no engine report, so engineMessage and sqlState stay empty, engineCode stays 0 and
// connectionUsable keeps its default of true.
DatabaseError DatabaseError::statementRefused(QString message, StatementTexts statement) {
    return {std::move(message),
            {.kind = Kind::Other, .statement = std::move(statement.text), .sentText = std::move(statement.sent)}};
}

// Designated initializers must follow the declaration order of Details, so sqlState comes last.
DatabaseError DatabaseError::statementFailed(QString message, Kind kind, StatementTexts statement, EngineReport engine,
                                             bool connectionUsable) {
    return {std::move(message),
            {.kind = kind,
             .statement = std::move(statement.text),
             .sentText = std::move(statement.sent),
             .engineMessage = std::move(engine.message),
             .engineCode = engine.code,
             .connectionUsable = connectionUsable,
             .sqlState = std::move(engine.sqlState)}};
}

DatabaseError DatabaseError::connectionLost(QString message, EngineReport engine, StatementTexts statement) {
    return statementFailed(std::move(message), Kind::ConnectionLost, std::move(statement), std::move(engine), false);
}

DatabaseError DatabaseError::connectionFailed(QString message, Kind kind, EngineReport engine) {
    // No statement is attached, and the connection is marked unusable whatever kind is given.
    return statementFailed(std::move(message), kind, {}, std::move(engine), false);
}

DatabaseError DatabaseError::withTexts(const std::function<QString(const QString&)>& change) const {
    Details details = details_;
    // kind, engineCode, sqlState and connectionUsable are copied unchanged. The changed texts pass
    // through redacted again in the constructor, so the statement is trimmed once more.
    for (QString* text : {&details.statement, &details.sentText, &details.engineMessage}) *text = change(*text);
    return {change(message()), std::move(details)};
}

// The engine's own message is not part of this text.
QString DatabaseError::technicalText() const {
    QString text = message();
    if (details_.engineCode != 0) text += QStringLiteral("\nEngine code: %1").arg(details_.engineCode);
    if (!details_.sqlState.isEmpty()) text += QStringLiteral("\nSQLSTATE: %1").arg(details_.sqlState);
    if (!details_.statement.isEmpty()) text += QStringLiteral("\nStatement:\n") + details_.statement;
    // A statement that translation left unchanged is shown only once.
    if (!details_.sentText.isEmpty() && details_.sentText != details_.statement)
        text += QStringLiteral("\nSent as:\n") + details_.sentText;
    if (!details_.connectionUsable) text += QStringLiteral("\nThe connection can no longer be used.");
    return text;
}

} // namespace korva::db
