/*
 * Builds, in order, a host database, the host's connection to it, connection settings in the
 * environment and a data module, so the module is created only after the settings it reads exist.
 * HostSessionTest does this per engine row in SetUp.
 */
#include "data_module_fixture.h"

namespace korva::test {

namespace {

// An empty value unsets its variable.
std::optional<QByteArray> setting(const QString& value) {
    return value.isEmpty() ? std::nullopt : std::optional(value.toUtf8());
}

} // namespace

// The user name is always "tester" and the database password always unset; without a given
// settings file the variable names a nonexistent path, so no stored file adds values.
ScopedConnectionSettings::ScopedConnectionSettings(const QString& serverName, const QString& rolePassword,
                                                   const QString& settingsFile)
    : environment_({
          {"KORVA_SETTINGS",
           settingsFile.isEmpty() ? QByteArray("/nonexistent/korva/r201.conf") : settingsFile.toUtf8()},
          {"KORVA_SERVER_NAME", setting(serverName)},
          {"KORVA_USER_NAME", QByteArray("tester")},
          {"KORVA_PASSWORD", std::nullopt},
          {"KORVA_ROLE_PASSWORD", setting(rolePassword)},
      }) {}

DataModuleTest::DataModuleTest() : dataModule(std::make_unique<TDataModule_Library>(nullptr, programDir.path())) {}

void HostSessionTest::SetUp() {
    StringList params;
    QString serverName;
    if (GetParam() == DatabaseEngine::Server) {
        // Server rows need a configured test server; the skip returns before anything is built, so
        // TearDown only resets empty members.
        if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
        server.emplace();
        params = server->params(QStringLiteral("tester"));
        // The connection string carries no user name; the module takes the user from
        // KORVA_USER_NAME, which the settings fix to "tester".
        serverName = server->connectionString(); // USER NAME=tester comes from the settings
    } else {
        database.emplace(QString::fromLatin1(kRolePassword));
        params = database->params(QStringLiteral("tester"));
        serverName = database->path();
    }
    hostConnection.emplace(db::Engine::instance().defaultSession(), QStringLiteral("ORACLE"), params);
    settings.emplace(serverName, QString::fromLatin1(kRolePassword));
    dataModule = std::make_unique<TDataModule_Library>(nullptr, programDir.path());
}

void HostSessionTest::TearDown() {
    // The module and the host's connection go before the database they use.
    dataModule.reset();
    hostConnection.reset();
}

} // namespace korva::test
