/*
 * Implements the checked layer over libpq. connect builds null-terminated keyword and value arrays
 * and silences libpq's notice printing. exec and query pass their result through check, which
 * keeps a success and turns a failure into PostgresError using errorText and sqlState.
 * execBestEffort is the one path that swallows a failure. Transaction sends BEGIN when it is built
 * and ROLLBACK when it is destroyed, unless commit reached COMMIT first.
 */
#include "postgres_api.h"

namespace korva::postgres {

// With an empty `what` the message is the server text alone; otherwise what "Cannot quote the name
// x" and text "out of memory" give "Cannot quote the name x: out of memory".
PostgresError::PostgresError(const QString& what, QString serverMessage, QString sqlState, bool passwordNeeded)
    : korva::Exception(what.isEmpty() ? serverMessage : QStringLiteral("%1: %2").arg(what, serverMessage)),
      serverMessage_(std::move(serverMessage)), sqlState_(std::move(sqlState)), passwordNeeded_(passwordNeeded) {}

ConnectionPtr connect(const ConnectWords& words, const std::function<QString(const QString&)>& shown) {
    const QString what = QStringLiteral("Cannot connect to the database server");
    // The arrays point into the QByteArrays of `words`, so they are valid only while `words`
    // lives, which covers the PQconnectdbParams call.
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : words) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    // libpq reads each array up to its null entry; the final argument 1 lets a "dbname" value be
    // expanded as a connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    ConnectionPtr conn(PQconnectdbParams(keys.data(), values.data(), 1));
    // A null connection means libpq could not allocate one; every other failure comes back as a
    // connection with a bad status.
    if (!conn) throw PostgresError(what, QStringLiteral("out of memory"));
    // The message goes through `shown` before it is stored; the ConnectionPtr still finishes the
    // failed connection as the throw unwinds.
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw PostgresError(what, shown(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed()), {},
                            PQconnectionNeedsPassword(conn.get()) != 0);
    // libpq prints the server's notices on standard error, among them the
    // words of a session the server ends ("FATAL: terminating connection"),
    // ahead of the program's own message about it. What matters of them
    // reaches the caller as the failure of the statement that finds it.
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    return conn;
}

bool succeeded(const PGresult* result) {
    // A null result counts as a fatal error, so it never passes as a success.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

QString sqlState(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromUtf8(state) : QString();
}

QString errorText(PGconn* conn, const PGresult* result) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Falls back to the connection's message when the result has no primary field, as with libpq's
    // own failures or a null result.
    QString text = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    // When both sources are empty, e.g. a PGRES_EMPTY_QUERY result from empty SQL, the text
    // becomes "unexpected answer from the server (PGRES_EMPTY_QUERY)".
    if (text.isEmpty())
        text = QStringLiteral("unexpected answer from the server (%1)")
                   .arg(QString::fromUtf8(PQresStatus(result ? PQresultStatus(result) : PGRES_FATAL_ERROR)));
    return text;
}

void throwError(PGconn* conn, const PGresult* result, const QString& what) {
    throw PostgresError(what, errorText(conn, result), sqlState(result));
}

ResultPtr check(PGconn* conn, ResultPtr result, const QString& what) {
    if (!succeeded(result.get())) throwError(conn, result.get(), what);
    return result;
}

ResultPtr exec(PGconn* conn, const QString& sql) {
    return check(conn, ResultPtr(PQexec(conn, sql.toUtf8().constData())));
}

ResultPtr query(PGconn* conn, const QString& sql, const std::vector<std::optional<QByteArray>>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // A null pointer binds SQL NULL; the other pointers borrow from `params`, which outlives the
    // call. Types are left to the server to infer, and results come back as text.
    for (const auto& p : params) values.push_back(p ? p->constData() : nullptr);
    return check(conn, ResultPtr(PQexecParams(conn, sql.toUtf8().constData(), static_cast<int>(values.size()), nullptr,
                                              values.data(), nullptr, nullptr, 0)));
}

bool execBestEffort(PGconn* conn, const char* sql) noexcept {
    // Only the status is kept; the result is cleared on return and nothing is thrown.
    const ResultPtr result(PQexec(conn, sql));
    return succeeded(result.get());
}

QString quoteIdentifier(PGconn* conn, const QByteArray& name) {
    // A null return means escaping failed, with the reason left in the connection's message.
    const MemoryPtr<char> quoted(PQescapeIdentifier(conn, name.constData(), static_cast<std::size_t>(name.size())));
    if (!quoted)
        throw PostgresError(QStringLiteral("Cannot quote the name %1").arg(QString::fromUtf8(name)),
                            QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    return QString::fromUtf8(quoted.get());
}

// BEGIN runs in the constructor, so a failed BEGIN throws before the object exists, and no
// ROLLBACK is ever sent for it.
Transaction::Transaction(PGconn* conn) : conn_(conn) { exec(conn_, QStringLiteral("BEGIN")); }

Transaction::~Transaction() {
    // Also runs after a failed COMMIT, because exec throws before done_ is set.
    if (!done_) execBestEffort(conn_, "ROLLBACK");
}

void Transaction::commit() {
    ResultPtr result = exec(conn_, QStringLiteral("COMMIT"));
    // Set before the tag is checked: once COMMIT has been answered the transaction is over either
    // way, so the destructor must not send ROLLBACK.
    done_ = true;
    // The server answers COMMIT of a transaction it had already aborted with ROLLBACK.
    if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
        throw PostgresError(QStringLiteral("The transaction was not committed"),
                            QStringLiteral("the server rolled it back"));
}

} // namespace korva::postgres
