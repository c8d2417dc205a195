#pragma once

#include "platform/db/connection_profile.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <memory>
#include <optional>

namespace korva::schema::postgres {

// What a host session on the server has set and must have again when the
// engine replaces a session the server ended: the current company, the NLS
// settings and the role enabled after connecting. The server keeps the live
// values; this copy is taken after each statement that may change them.
struct ServerSessionState final : db::ConnectionState {
    std::optional<QByteArray> company; // korva.empresa as the server holds it; unset when never set
    bool nls = false;                  // SET_NLS_PARAMETERS ran
    QByteArray role;                   // the role enabled with SET ROLE; empty for the login itself
};

// Reads the session's current values into `state`. Throws korva::Exception.
void rememberSessionState(PGconn* conn, ServerSessionState& state);

// Sets the remembered values on a new session (the role last, as the session
// had it). Throws korva::Exception.
void restoreSessionState(PGconn* conn, const ServerSessionState& state);

} // namespace korva::schema::postgres
