#pragma once

#include "platform/db/connection_profile.h"
#include "platform/db/driver.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

struct pg_conn;   // libpq's PGconn
struct pg_result; // libpq's PGresult

namespace korva::dialect {
class TranslationCache;
}

namespace korva::db {

// The server's side of a profile. A session's state (a current company, a
// role) is kept by the client and given to every transaction, because a
// pooler in transaction mode may hand each transaction another server
// session:
//  - transactionStart: statements (";"-separated, values quoted for the
//    connection) that give a transaction the state; runs right after BEGIN;
//  - stateQuery and rememberState: after a statement that may change the
//    state (a routine call, SET ROLE), inside its transaction, the query
//    reads the state and rememberState keeps its one row;
//  - hint: a sentence added to a server error that a set-up fault explains
//    (the SQLSTATE, the server's text, the login), empty when none.
// Each is optional.
struct PostgresProfile : ConnectionProfile<pg_conn> {
    std::function<QByteArray(pg_conn* connection, const ConnectionState* state)> transactionStart;
    QByteArray stateQuery;
    std::function<void(const pg_result* row, ConnectionState* state)> rememberState;
    std::function<QString(const QString& sqlState, const QString& serverText, const QString& login)> hint;
};

// The server driver over libpq. SERVER NAME (or PATH) holds the connection
// string, as a URI (postgresql://host:port/db) or as key=value words; USER
// NAME and PASSWORD, when given, are the login (the password only ever goes
// to libpq). BUSY TIMEOUT (milliseconds, default 5000; 0 waits for no lock)
// bounds a lock wait; STATEMENT TIMEOUT (milliseconds, default none) bounds
// one statement on the server, and the client gives up on a server that does
// not answer a little after it. Both are set inside each transaction (SET
// LOCAL), so they hold through a pooler. Where the connection string gives
// none, connect_timeout is 10 seconds and TCP keepalives find a vanished
// server within about a minute (see kConnectDefaults); the caller's
// application_name is kept ("korva" when none).
class PostgresDriver final : public Driver {
public:
    explicit PostgresDriver(std::shared_ptr<const PostgresProfile> profile = std::make_shared<PostgresProfile>());
    ~PostgresDriver() override;

    QString name() const override { return QStringLiteral("POSTGRES"); }
    std::shared_ptr<Connection> connect(const StringList& params) override;

private:
    std::shared_ptr<const PostgresProfile> profile_;
    std::shared_ptr<dialect::TranslationCache> translations_;
};

// Whether a database name is a server connection string rather than a
// directory or file of the embedded engine: a URI whose scheme is
// postgresql:// or postgres:// in any case, or key=value words.
bool isServerConnectionString(const QString& name);

// A connection string (or any text holding one) as it may be shown or
// stored: every password in it replaced by "***" (see hidePasswords).
QString withoutPassword(const QString& connectionString);

// `connectionString` as it may be stored for later connections: libpq's own
// reading of it without its passwords (password, sslpassword), written back
// as key=value words, a value quoted where libpq needs it. A URI comes back
// as words too. Throws korva::Exception, without the password, when libpq
// cannot read the string.
QString storableConnectionString(const QString& connectionString);

} // namespace korva::db
