#include "database_engines.h"

namespace korva::test {

std::vector<DatabaseEngine> databaseEngines() { return {DatabaseEngine::Embedded, DatabaseEngine::Server}; }

std::string engineName(const ::testing::TestParamInfo<DatabaseEngine>& info) {
    return info.param == DatabaseEngine::Embedded ? "Embedded" : "Server";
}

QString testServer() { return qEnvironmentVariable("KORVA_TEST_SERVER").trimmed(); }

} // namespace korva::test
