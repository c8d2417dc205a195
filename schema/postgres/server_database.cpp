#include "server_database.h"

#include "server_connection.h"
#include "schema/sqlite/host_database.h"
#include "schema/sqlite/sqlite_handles.h"

#include "platform/exception.h"

#include <QFile>

namespace korva::schema::postgres {

namespace {

// Grants of the role the module enables after connecting.
QString roleGrants() {
    QString sql;
    for (const QString& schema : schemaNames())
        sql += QStringLiteral("GRANT USAGE ON SCHEMA %1 TO korva_user;\n"
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO korva_user;\n")
                   .arg(schema);
    return sql;
}

// The role is one object for the whole server; a concurrent creation by
// another database's set-up is not an error.
const char* const kRole = R"sql(
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
        CREATE ROLE korva_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;
)sql";

// Membership lets the login enable the role. A login that already is a
// member keeps it and grants nothing: granting needs the role's admin option,
// which a login given the role by an administrator may lack. A superuser,
// which the server counts as a member of every role, is given it all the
// same. Runs inside the set-up's transaction, so a login left without the
// role leaves no schemas behind either and the set-up can be run again once
// the role can be given.
void giveRoleToLogin(PGconn* conn) {
    const ResultPtr member = query(conn, QStringLiteral("SELECT pg_has_role(current_user, 'korva_user', 'MEMBER') "
                                                        "AND NOT rolsuper FROM pg_roles WHERE rolname = current_user"));
    if (PQntuples(member.get()) == 1 && PQgetvalue(member.get(), 0, 0)[0] == 't') return;
    check(conn, ResultPtr(PQexec(conn, "GRANT korva_user TO CURRENT_USER")),
          QStringLiteral("Cannot give the role korva_user to the login %1").arg(QString::fromUtf8(PQuser(conn))));
}

// One value in COPY's text form.
void appendCopyValue(QByteArray& line, sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: line += "\\N"; return;
    case SQLITE_BLOB: {
        const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        line += "\\\\x" + blob.toHex();
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        for (int i = 0; i < size; ++i) {
            switch (text[i]) {
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            default: line += text[i];
            }
        }
    }
    }
}

void copyTable(sqlite3* db, PGconn* conn, const QString& schema, const QString& table) {
    QStringList columns;
    {
        sqlite::StatementPtr info = sqlite::prepare(db, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"));
        sqlite::bindText(info.get(), 1, table);
        sqlite::bindText(info.get(), 2, schema);
        while (sqlite::step(db, info.get())) columns << sqlite::columnText(info.get(), 0);
    }
    // Names come from the database's own catalogue, quoted all the same.
    QStringList quoted;
    for (const QString& c : columns) quoted << u'"' + QString(c).replace(u'"', QStringLiteral("\"\"")) + u'"';
    const QString target = QStringLiteral("\"%1\".\"%2\"").arg(schema, table);
    const QString failed = QStringLiteral("Copying %1 failed").arg(target);
    exec(conn, QStringLiteral("DELETE FROM %1").arg(target));
    {
        const QByteArray copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, quoted.join(u',')).toUtf8();
        const ResultPtr started(PQexec(conn, copy.constData()));
        if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) throwError(conn, started.get(), failed);
    }
    sqlite::StatementPtr rows = sqlite::prepare(db, QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(u','), target));
    QByteArray chunk;
    auto flush = [&] {
        if (!chunk.isEmpty() && PQputCopyData(conn, chunk.constData(), static_cast<int>(chunk.size())) != 1)
            throwError(conn, nullptr, failed);
        chunk.clear();
    };
    while (sqlite::step(db, rows.get())) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0) chunk += '\t';
            appendCopyValue(chunk, rows.get(), c);
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) flush();
    }
    flush();
    if (PQputCopyEnd(conn, nullptr) != 1) throwError(conn, nullptr, failed);
    // The first result is the copy's outcome; libpq takes no new command until
    // every result of this one has been read, so the rest are only drained.
    ResultPtr result(PQgetResult(conn));
    while (ResultPtr more{PQgetResult(conn)}) {}
    check(conn, std::move(result), failed);
}

} // namespace

QString serverSchemaDdl(const QString& schemaName) {
    QFile file(QStringLiteral(":/schema/postgres/%1.sql").arg(schemaName));
    if (!file.open(QIODevice::ReadOnly))
        throw korva::Exception(QStringLiteral("No server DDL for schema %1").arg(schemaName));
    return QString::fromUtf8(file.readAll());
}

QString serverLogin(const QString& connectionString) {
    const ConnectionPtr conn = connectServer(connectionString);
    return QString::fromUtf8(PQuser(conn.get()));
}

void createServerDatabase(const QString& connectionString) {
    const ConnectionPtr conn = connectServer(connectionString);
    const ResultPtr existing = query(conn.get(), QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'korva'"));
    if (PQntuples(existing.get()) > 0)
        throw korva::Exception(QStringLiteral("The server database already holds the host's schemas "
                                              "(an existing database is never overwritten)"));
    exec(conn.get(), QString::fromUtf8(kRole));
    Transaction transaction(conn.get());
    for (const QString& schema : schemaNames()) exec(conn.get(), QStringLiteral("CREATE SCHEMA %1").arg(schema));
    for (const QString& schema : schemaNames()) exec(conn.get(), serverSchemaDdl(schema));
    exec(conn.get(), roleGrants());
    giveRoleToLogin(conn.get());
    transaction.commit();
}

void copyEmbeddedDatabase(const QString& dir, const QString& connectionString) {
    sqlite::ConnectionPtr db = sqlite::openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    attachSchemas(db.get(), dir);
    const ConnectionPtr conn = connectServer(connectionString);
    Transaction transaction(conn.get());
    for (const QString& schema : schemaNames()) {
        QStringList tables;
        sqlite::StatementPtr list = sqlite::prepare(
            db.get(),
            QStringLiteral(
                "SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                .arg(schema));
        while (sqlite::step(db.get(), list.get())) tables << sqlite::columnText(list.get(), 0);
        for (const QString& table : tables) copyTable(db.get(), conn.get(), schema, table);
    }
    transaction.commit();
}

} // namespace korva::schema::postgres
