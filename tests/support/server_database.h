#pragma once

#include "platform/string_list.h"

#include <QString>

namespace korva::test {

// A fresh host database on the test server, made from the schema and dropped
// (with any session still on it) when the object goes. Login roles asked for
// by params() are created on the server and may enable KORVA_USER.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return name_; }
    // Connection string of the administrator login on this database.
    QString connectionString() const;
    // Connection string of `user` on this database; the login is created when missing.
    QString connectionString(const QString& user) const;
    // Engine parameters connecting `user` to this database.
    StringList params(const QString& user = QStringLiteral("tester")) const;
    // Runs SQL as the administrator (set-up, checks); throws korva::Exception.
    void exec(const QString& sql) const;

private:
    QString name_;
};

} // namespace korva::test
