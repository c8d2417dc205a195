#pragma once

#include "platform/db/connection_profile.h"

#include <QByteArray>
#include <QString>

#include <libpq-fe.h>

#include <optional>

namespace korva::schema::postgres {

// What a host session on the server has set: the current company, the NLS
// settings and the role enabled after connecting. The client keeps it and
// gives it to every transaction, since a pooler in transaction mode may run
// each transaction on another server session, and a session the server ended
// comes back with it. It is read again after each statement that may change it.
struct ServerSessionState final : db::ConnectionState {
    std::optional<QByteArray> company; // korva.empresa as the server holds it; unset when never set
    bool nls = false;                  // SET_NLS_PARAMETERS ran
    QByteArray role;                   // the role enabled with SET ROLE; empty for the login itself
};

// Statements that give one transaction the state (SET LOCAL and its
// equivalents), values quoted for `conn`; they also replace the company and
// NLS settings another client's transaction left on a pooled server session. Throws
// korva::Exception when a value cannot be quoted.
QByteArray sessionStateStatements(PGconn* conn, const ServerSessionState& state);

// The query that reads the session's state, and the reading of its one row.
extern const QByteArray kSessionStateQuery;
void readSessionState(const PGresult* row, ServerSessionState& state);

// What a refusal that the host's set-up explains needs: a login without the
// role korva_user cannot read the host's schemas. Empty for other errors.
QString setUpHint(const QString& sqlState, const QString& serverText, const QString& login);

} // namespace korva::schema::postgres
