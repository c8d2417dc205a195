#pragma once

#include "platform/db/connection_profile.h"
#include "platform/db/driver.h"

#include <memory>

struct pg_conn; // libpq's PGconn

namespace korva::dialect {
class TranslationCache;
}

namespace korva::db {

using PostgresProfile = ConnectionProfile<pg_conn>;

// The server driver over libpq. SERVER NAME (or PATH) holds the connection
// string, as a URI (postgresql://host:port/db) or as key=value words; USER
// NAME and PASSWORD, when given, are the login (the password only ever goes
// to libpq). BUSY TIMEOUT (milliseconds, default 5000) bounds a lock wait;
// STATEMENT TIMEOUT (milliseconds, default none) bounds one statement.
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

} // namespace korva::db
