#pragma once

#include "database_engines.h"
#include "server_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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
// host database on the given engine; queries on that alias run there. On the
// server engine without a configured server nothing is made and available()
// is false: the test skips.
class ConnectedDatabase {
public:
    explicit ConnectedDatabase(const QString& alias = QStringLiteral("Data_Base"),
                               const QString& user = QStringLiteral("tester"),
                               DatabaseEngine engine = DatabaseEngine::Embedded);
    bool available() const { return database_ != nullptr; }
    DatabaseEngine engine() const { return engine_; }
    db::Database& database() { return *database_; }
    // The embedded database's directory (embedded engine only).
    const HostDatabaseDir& dir() const { return *dir_; }
    // The server database (server engine only).
    const ServerDatabase& server() const { return *server_; }
    // Engine parameters for another connection of `user` to the same database.
    StringList params(const QString& user = QStringLiteral("tester")) const;
    // Runs a statement on the alias (setup rows, checks).
    void exec(const QString& sql);
    // The first column of the first row, as text.
    QString scalar(const QString& sql);

private:
    DatabaseEngine engine_;
    std::optional<HostDatabaseDir> dir_;
    std::optional<ServerDatabase> server_;
    std::unique_ptr<db::Database> database_;
};

// The fixture of every database test that runs on both engines: a fresh host
// database on the engine of the test's row, connected under Data_Base as
// "tester". Server rows skip without a configured server. Instantiate the
// suite with KORVA_ON_BOTH_ENGINES.
class BothEnginesTest : public ::testing::TestWithParam<DatabaseEngine> {
protected:
    void SetUp() override {
        if (!db.available()) GTEST_SKIP() << kNoServer;
    }
    bool onServer() const { return GetParam() == DatabaseEngine::Server; }

    ConnectedDatabase db{QStringLiteral("Data_Base"), QStringLiteral("tester"), GetParam()};
};

} // namespace korva::test
