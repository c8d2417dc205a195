#include "data_module_fixture.h"

namespace korva::test {

ScopedConnectionSettings::ScopedConnectionSettings(const QString& serverName, const QString& rolePassword,
                                                   const QString& settingsFile) {
    const std::pair<const char*, QString> wanted[] = {
        {"KORVA_SETTINGS", settingsFile.isEmpty() ? QStringLiteral("/nonexistent/korva/r201.conf") : settingsFile},
        {"KORVA_SERVER_NAME", serverName},
        {"KORVA_USER_NAME", QStringLiteral("tester")},
        {"KORVA_PASSWORD", QString()},
        {"KORVA_ROLE_PASSWORD", rolePassword},
    };
    for (const auto& [name, value] : wanted) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
}

ScopedConnectionSettings::~ScopedConnectionSettings() {
    for (const Saved& s : saved_) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

DataModuleTest::DataModuleTest() : dataModule(std::make_unique<TDataModule_Library>(nullptr, programDir.path())) {}

void HostSessionTest::SetUp() {
    StringList params;
    QString serverName;
    if (GetParam() == DatabaseEngine::Server) {
        if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
        server.emplace();
        params = server->params(QStringLiteral("tester"));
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
