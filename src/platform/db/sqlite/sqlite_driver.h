#pragma once

#include "platform/db/driver.h"

namespace korva::db {

// The embedded driver. A database is a directory with one SQLite file per
// schema of the host (PATH or SERVER NAME gives the directory); each is
// attached under its schema's name. USER NAME is the connection's user
// (the login name when absent); BUSY TIMEOUT (milliseconds, default 5000)
// bounds the wait for another connection's lock.
class SqliteDriver final : public Driver {
public:
    QString name() const override { return QStringLiteral("SQLITE"); }
    std::shared_ptr<Connection> connect(const StringList& params) override;
};

} // namespace korva::db
