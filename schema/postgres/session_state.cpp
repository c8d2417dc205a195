#include "session_state.h"

#include "postgres_handles.h"

namespace korva::schema::postgres {

void rememberSessionState(PGconn* conn, ServerSessionState& state) {
    const ResultPtr row = query(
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
    if (state.company) query(conn, QStringLiteral("SELECT set_config('korva.empresa', $1, false)"), {*state.company});
    if (state.nls) exec(conn, QStringLiteral("CALL korva.set_nls_parameters()"));
    if (!state.role.isEmpty()) exec(conn, QStringLiteral("SET ROLE %1").arg(quoteIdentifier(conn, state.role)));
}

} // namespace korva::schema::postgres
