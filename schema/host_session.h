#pragma once

#include "platform/db/connection_profile.h"

#include <QString>

#include <optional>

struct sqlite3;

namespace korva::schema {

// What the host's database keeps per connection (Oracle's package and session
// state) on the embedded engine. The host profile makes one per connection;
// the driver keeps it alive at least as long as the connection, because the
// registered routines read and write it.
struct HostSession : db::ConnectionState {
    QString userName;                     // the connection's USER NAME parameter
    std::optional<double> currentCompany; // PKG_KORVA state, empty until SET_EMPRESA
    bool roleEnabled = false;
    bool nlsSet = false;
};

// Registers every host routine on the connection (korva_set_role, the
// PKG_KORVA pair, PERMISSAO_EMPRESA, SET_NLS_PARAMETERS, mensagem_erro, the
// inconsistency procedures) and creates the connection's private objects
// (temp.clausula_in). The schemas must be attached first.
// Throws korva::Exception when the engine refuses.
void prepareConnection(sqlite3* db, HostSession* session);

} // namespace korva::schema
