/*
 * Lists the engine rows of parameterised tests and reads the server connection strings from the
 * environment. Each string is trimmed, so a variable holding only spaces counts as unset.
 * configured() and notConfigured() decide from those strings whether a row runs and what its skip
 * prints.
 */
#include "database_engines.h"

namespace korva::test {

std::vector<DatabaseEngine> databaseEngines() { return {DatabaseEngine::Embedded, DatabaseEngine::Server}; }

std::vector<DatabaseEngine> everyDeployment() {
    return {DatabaseEngine::Embedded, DatabaseEngine::Server, DatabaseEngine::Standby, DatabaseEngine::Pooler};
}

std::vector<DatabaseEngine> serverDeployments() {
    return {DatabaseEngine::Server, DatabaseEngine::Standby, DatabaseEngine::Pooler};
}

// Gives the suffix of each row's test name; Unknown is returned only for a value outside the four
// enumerators.
std::string engineName(const ::testing::TestParamInfo<DatabaseEngine>& info) {
    switch (info.param) {
    case DatabaseEngine::Embedded: return "Embedded";
    case DatabaseEngine::Server: return "Server";
    case DatabaseEngine::Standby: return "Standby";
    case DatabaseEngine::Pooler: return "Pooler";
    }
    return "Unknown";
}

bool onServerEngine(DatabaseEngine engine) { return engine != DatabaseEngine::Embedded; }

bool configured(DatabaseEngine engine) {
    // On a Server row testServerThrough returns the server string itself, so both checks test the
    // same variable.
    return engine == DatabaseEngine::Embedded || (!testServer().isEmpty() && !testServerThrough(engine).isEmpty());
}

std::string notConfigured(DatabaseEngine engine) {
    if (testServer().isEmpty()) return kNoServer;
    if (engine == DatabaseEngine::Standby)
        return "no hot standby of the PostgreSQL server configured: set KORVA_TEST_STANDBY to a connection string "
               "(./run test does)";
    if (engine == DatabaseEngine::Pooler)
        return "no pooler in front of the PostgreSQL server configured: set KORVA_TEST_POOLER to a connection string "
               "(./run test does)";
    // Empty for an Embedded row, and for a Server row once the server is set: such rows run.
    return {};
}

QString testServer() { return qEnvironmentVariable("KORVA_TEST_SERVER").trimmed(); }

QString testStandby() { return qEnvironmentVariable("KORVA_TEST_STANDBY").trimmed(); }

QString testPooler() { return qEnvironmentVariable("KORVA_TEST_POOLER").trimmed(); }

QString testServerThrough(DatabaseEngine engine) {
    switch (engine) {
    case DatabaseEngine::Standby: return testStandby();
    case DatabaseEngine::Pooler: return testPooler();
    default: return testServer();
    }
}

} // namespace korva::test
