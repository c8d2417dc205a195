/*
 * Opens a libpq connection tagged with an application name, hides the connection string's
 * passwords in any error text, and lowers the server's message level to warnings for that session.
 */
#include "server_connection.h"

#include "platform/db/postgres/connection_string.h"

namespace korva::schema::postgres {

ConnectionPtr connectServer(const QString& connectionString) {
    const QStringList passwords = db::passwordsIn(connectionString);
    ConnectionPtr conn =
        connect({{"dbname", db::withLowerCaseScheme(connectionString).toUtf8()}, {"application_name", "korva-schema"}},
                [&](const QString& text) { return db::withoutPasswords(text, passwords); });
    exec(conn.get(), QStringLiteral("SET client_min_messages = warning"));
    return conn;
}

} // namespace korva::schema::postgres
