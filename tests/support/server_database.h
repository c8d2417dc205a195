#pragma once

#include "database_engines.h"

#include "platform/string_list.h"

#include <QString>

namespace korva::test {

// A fresh host database on the test server, made from the schema and dropped
// (with any session still on it) when the object goes. Login roles asked for
// by params() are created on the server and may enable KORVA_USER. The
// database, its logins and every write are made on the server itself; a
// login's connection may reach it through the server's hot standby or the
// pooler instead (which must be configured).
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return name_; }
    // Connection string of the administrator login on this database.
    QString connectionString() const;
    // Connection string of `user` on this database, through the server
    // itself, its standby or the pooler; the login is created on the server
    // when missing (the standby has it once it has replayed that).
    QString connectionString(const QString& user, DatabaseEngine through = DatabaseEngine::Server) const;
    // Engine parameters connecting `user` to this database, as connectionString().
    StringList params(const QString& user = QStringLiteral("tester"),
                      DatabaseEngine through = DatabaseEngine::Server) const;
    // Runs SQL as the administrator (set-up, checks); throws korva::Exception.
    void exec(const QString& sql) const;

private:
    QString name_;
};

} // namespace korva::test
