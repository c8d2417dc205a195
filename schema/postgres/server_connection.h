#pragma once

#include <QByteArray>
#include <QString>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <vector>

namespace korva::schema::postgres {

struct ServerFinisher {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};
using ServerConnection = std::unique_ptr<PGconn, ServerFinisher>;

struct ResultClearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using ServerResult = std::unique_ptr<PGresult, ResultClearer>;

// Opens a connection for the schema's own work (creating, copying). The
// connection string is a URI (its scheme in any case) or key=value words.
// Throws korva::Exception with libpq's text, its passwords hidden.
ServerConnection connectServer(const QString& connectionString);

// Runs SQL without parameters (DDL scripts, several statements allowed).
// Throws korva::Exception with the server's text.
void execServer(PGconn* conn, const QString& sql);

// Runs one statement with text parameters (null entries bind NULL) and gives
// its result. Throws korva::Exception with the server's text.
ServerResult queryServer(PGconn* conn, const QString& sql, const std::vector<std::optional<QByteArray>>& params = {});

} // namespace korva::schema::postgres
