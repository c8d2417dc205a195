#pragma once

#include "platform/db/connection_profile.h"
#include "platform/db/driver.h"

#include <memory>

struct sqlite3;

namespace korva::dialect {
class TranslationCache;
}

namespace korva::db {

using SqliteProfile = ConnectionProfile<sqlite3>;

// The embedded driver. With a profile that names schemas, a database is a
// directory with one SQLite file per schema (PATH or SERVER NAME gives the
// directory), each attached under its schema's name; with an empty profile
// PATH names one plain SQLite file, which must exist. USER NAME is the
// connection's user (the login name when absent); BUSY TIMEOUT (milliseconds,
// default 5000) bounds the wait for another connection's lock; STATEMENT
// TIMEOUT (milliseconds, default none) bounds one statement.
class SqliteDriver final : public Driver {
public:
    explicit SqliteDriver(std::shared_ptr<const SqliteProfile> profile = std::make_shared<SqliteProfile>());
    ~SqliteDriver() override;

    QString name() const override { return QStringLiteral("SQLITE"); }
    std::shared_ptr<Connection> connect(const StringList& params) override;

private:
    std::shared_ptr<const SqliteProfile> profile_;
    std::shared_ptr<dialect::TranslationCache> translations_;
};

} // namespace korva::db
