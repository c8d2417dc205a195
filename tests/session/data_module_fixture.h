#pragma once

#include "host_connection.h"

#include "host_database_fixture.h"
#include "session/data_module_library.h"
#include "support/scoped_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korva::test {

// Sets the module's connection settings in the environment while it lives
// (server `serverName`, user "tester", the role password, no database
// password; an empty value unsets its variable) and the settings file (none
// unless given), and puts the previous environment back afterwards.
class ScopedConnectionSettings {
public:
    ScopedConnectionSettings(const QString& serverName, const QString& rolePassword,
                             const QString& settingsFile = QString());

private:
    ScopedEnvironment environment_;
};

// A fresh host database, the host's connection to it in the "Default"
// session, and a data module (Database1 under Data_Base) that has not adopted
// it yet. Translation files are looked for in an empty folder.
class DataModuleTest : public ::testing::Test {
protected:
    static constexpr const char* kRolePassword = "papel-de-teste";

    DataModuleTest();

    HostDatabaseDir database{QString::fromLatin1(kRolePassword)};
    host::HostConnection hostConnection{db::Engine::instance().defaultSession(), QStringLiteral("SQLITE"),
                                        database.params(QStringLiteral("tester"))};
    QTemporaryDir programDir;
    ScopedConnectionSettings settings{database.path(), QString::fromLatin1(kRolePassword)};
    std::unique_ptr<TDataModule_Library> dataModule;
};

// The same as DataModuleTest on the engine of the test's row: a fresh host
// database (embedded, or on the test server), the host's connection to it in
// the "Default" session as "tester", the connection settings pointing at it,
// and a data module that has not adopted the host's connection yet. Server
// rows skip without a server.
class HostSessionTest : public ::testing::TestWithParam<DatabaseEngine> {
protected:
    static constexpr const char* kRolePassword = "papel-de-teste";

    void SetUp() override;
    void TearDown() override;

    std::optional<HostDatabaseDir> database;
    std::optional<ServerDatabase> server;
    std::optional<host::HostConnection> hostConnection;
    QTemporaryDir programDir;
    std::optional<ScopedConnectionSettings> settings;
    std::unique_ptr<TDataModule_Library> dataModule;
};

} // namespace korva::test
