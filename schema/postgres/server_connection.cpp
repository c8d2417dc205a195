#include "server_connection.h"

#include "platform/db/postgres/connection_string.h"
#include "platform/exception.h"

namespace korva::schema::postgres {

namespace {

[[noreturn]] void failWith(PGconn* conn, const PGresult* result, const QString& what) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString text = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unexpected answer from the server (%1)")
                   .arg(QString::fromUtf8(PQresStatus(result ? PQresultStatus(result) : PGRES_FATAL_ERROR)));
    throw korva::Exception(what.isEmpty() ? text : QStringLiteral("%1: %2").arg(what, text));
}

} // namespace

ServerConnection connectServer(const QString& connectionString) {
    const QByteArray target = db::withLowerCaseScheme(connectionString).toUtf8();
    const char* keys[] = {"dbname", "application_name", nullptr};
    const char* values[] = {target.constData(), "korva-schema", nullptr};
    ServerConnection conn(PQconnectdbParams(keys, values, 1));
    if (!conn) throw korva::Exception(QStringLiteral("Cannot connect to the database server: out of memory"));
    // libpq may echo a bad value of the connection string, a password among them.
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw korva::Exception(QStringLiteral("Cannot connect to the database server: %1")
                                   .arg(db::withoutPasswords(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed(),
                                                             db::passwordsIn(connectionString))));
    execServer(conn.get(), QStringLiteral("SET client_min_messages = warning"));
    return conn;
}

void execServer(PGconn* conn, const QString& sql) {
    ServerResult result(PQexec(conn, sql.toUtf8().constData()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failWith(conn, result.get(), {});
}

ServerResult queryServer(PGconn* conn, const QString& sql, const std::vector<std::optional<QByteArray>>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p ? p->constData() : nullptr);
    ServerResult result(PQexecParams(conn, sql.toUtf8().constData(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failWith(conn, result.get(), {});
    return result;
}

} // namespace korva::schema::postgres
