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
// host database on the given engine; queries on that alias run there. On a
// server row the database is made on the server and the alias reaches it as
// the row says (straight, through the standby, through the pooler). When the
// environment does not name what the row needs nothing is made and
// available() is false: the test skips.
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
    // The server database (server rows only): set-up writes go there.
    const ServerDatabase& server() const { return *server_; }
    // Engine parameters for another connection of `user` to the same
    // database, reached as the alias reaches it.
    StringList params(const QString& user = QStringLiteral("tester")) const;
    // Runs a statement on the alias (setup rows, checks). On a standby row it
    // runs on the server itself, on a connection of the alias's login of its
    // own, and waits until the standby has it.
    void exec(const QString& sql);
    // The first column of the first row, as text (after awaitReplay()).
    QString scalar(const QString& sql);
    // On a standby row, waits until the standby has replayed every write made
    // on the server so far (set-up rows written straight to the server, as by
    // R201Builder); call it before the module reads them. At once elsewhere.
    void awaitReplay() const;

private:
    QString writingAlias();

    DatabaseEngine engine_;
    QString user_;
    std::optional<HostDatabaseDir> dir_;
    std::optional<ServerDatabase> server_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<db::Database> writer_; // exec()'s connection on a standby row
};

// The fixture of every database test that runs on both engines: a fresh host
// database on the engine of the test's row, connected under Data_Base as
// "tester". Rows whose server, standby or pooler is not configured skip.
// Instantiate the suite with KORVA_ON_BOTH_ENGINES, or, when the module's
// connection only reads, with KORVA_ON_EVERY_DEPLOYMENT.
class BothEnginesTest : public ::testing::TestWithParam<DatabaseEngine> {
protected:
    void SetUp() override {
        if (!db.available()) GTEST_SKIP() << notConfigured(GetParam());
    }
    bool onServer() const { return onServerEngine(GetParam()); }

    ConnectedDatabase db{QStringLiteral("Data_Base"), QStringLiteral("tester"), GetParam()};
};

} // namespace korva::test
