#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QTemporaryDir>

#include <memory>

namespace korva::test {

// A fresh embedded host database in a temporary directory, built from the
// schema, removed when the fixture goes.
class HostDatabaseDir {
public:
    explicit HostDatabaseDir(const QString& rolePassword = QString());
    const QString& path() const { return path_; }
    // Connection parameters for the embedded driver, with the given user.
    StringList params(const QString& user = QStringLiteral("tester")) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// A database component with the given alias connected by itself to a fresh
// host database; queries on that alias run there.
class ConnectedDatabase {
public:
    explicit ConnectedDatabase(const QString& alias = QStringLiteral("Data_Base"),
                               const QString& user = QStringLiteral("tester"));
    db::Database& database() { return *database_; }
    const HostDatabaseDir& dir() const { return dir_; }
    // Runs a statement on the alias (setup rows, checks).
    void exec(const QString& sql);
    // The first column of the first row, as text.
    QString scalar(const QString& sql);

private:
    HostDatabaseDir dir_;
    std::unique_ptr<db::Database> database_;
};

} // namespace korva::test
