#include "session_state.h"

#include "server_connection.h"

#include "platform/exception.h"

namespace korva::schema::postgres {

void rememberSessionState(PGconn* conn, ServerSessionState& state) {
    const ServerResult row = queryServer(
        conn,
        QStringLiteral(
            "SELECT current_setting('korva.empresa', true), coalesce(current_setting('korva.nls', true), '') = '1', "
            "CASE WHEN current_user <> session_user THEN current_user::text END"));
    if (PQgetisnull(row.get(), 0, 0))
        state.company.reset();
    else
        state.company = QByteArray(PQgetvalue(row.get(), 0, 0));
    state.nls = PQgetvalue(row.get(), 0, 1)[0] == 't';
    state.role = PQgetisnull(row.get(), 0, 2) ? QByteArray() : QByteArray(PQgetvalue(row.get(), 0, 2));
}

void restoreSessionState(PGconn* conn, const ServerSessionState& state) {
    if (state.company)
        queryServer(conn, QStringLiteral("SELECT set_config('korva.empresa', $1, false)"), {*state.company});
    if (state.nls) execServer(conn, QStringLiteral("CALL korva.set_nls_parameters()"));
    if (!state.role.isEmpty()) {
        char* quoted = PQescapeIdentifier(conn, state.role.constData(), static_cast<std::size_t>(state.role.size()));
        if (!quoted) throw korva::Exception(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        const QString role = QString::fromUtf8(quoted);
        PQfreemem(quoted);
        execServer(conn, QStringLiteral("SET ROLE %1").arg(role));
    }
}

} // namespace korva::schema::postgres
