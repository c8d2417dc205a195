#include "session_state.h"

#include "postgres_handles.h"

namespace korva::schema::postgres {

namespace {

QByteArray literal(PGconn* conn, const QByteArray& value) {
    const MemoryPtr<char> quoted(PQescapeLiteral(conn, value.constData(), static_cast<std::size_t>(value.size())));
    if (!quoted)
        throw korva::Exception(
            QStringLiteral("Cannot quote a session value: %1").arg(QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
    return QByteArray(quoted.get());
}

} // namespace

const QByteArray kSessionStateQuery =
    "SELECT current_setting('korva.empresa', true), coalesce(current_setting('korva.nls', true), '') = '1', "
    "CASE WHEN current_user <> session_user THEN current_user::text END";

QByteArray sessionStateStatements(PGconn* conn, const ServerSessionState& state) {
    // An empty company reads as none (PKG_KORVA.GET_EMPRESA), as on a session
    // that never set one.
    QByteArray sql = "SELECT set_config('korva.empresa', " + literal(conn, state.company.value_or(QByteArray())) +
                     ", true), set_config('korva.nls', " + (state.nls ? "'1'" : "''") + ", true)";
    if (state.nls) sql += ", set_config('datestyle', 'ISO, DMY', true)";
    // Without a role of its own the session's default stays (a login's role
    // set by ALTER ROLE ... SET role). A pooler shares a server session only
    // among clients of the same login, so a role another client left on it is
    // one this login may enable anyway.
    if (!state.role.isEmpty()) sql += "; SET LOCAL ROLE " + quoteIdentifier(conn, state.role).toUtf8();
    return sql;
}

void readSessionState(const PGresult* row, ServerSessionState& state) {
    if (PQntuples(row) != 1 || PQnfields(row) != 3) return;
    if (PQgetisnull(row, 0, 0))
        state.company.reset();
    else
        state.company = QByteArray(PQgetvalue(row, 0, 0));
    state.nls = PQgetvalue(row, 0, 1)[0] == 't';
    state.role = PQgetisnull(row, 0, 2) ? QByteArray() : QByteArray(PQgetvalue(row, 0, 2));
}

QString setUpHint(const QString& sqlState, const QString& serverText, const QString& login) {
    // 42501: insufficient privilege; the host's grants go to korva_user.
    if (sqlState != QLatin1String("42501") || !serverText.contains(QLatin1String("korva"))) return {};
    return QStringLiteral("The login %1 needs the role korva_user, which holds the host's grants: an administrator "
                          "gives it with GRANT korva_user TO %1")
        .arg(login);
}

} // namespace korva::schema::postgres
