#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::test {

// Where a database test's host database lives and how the module reaches it
// (one row of the test):
// - Embedded: a fresh embedded database, always;
// - Server: a database on the test server when the environment names one
//   (KORVA_TEST_SERVER, a libpq connection string in key=value form to an
//   administrator login; ./run test starts a private cluster and sets it);
// - Standby: a database made and written on that server, which the module
//   reads through the server's read-only streaming hot standby
//   (KORVA_TEST_STANDBY, same form);
// - Pooler: a database on that server, which the module reaches through
//   pgbouncer in transaction pool mode in front of it (KORVA_TEST_POOLER,
//   same form).
// Standby and Pooler only suit tests whose module connection only reads.
enum class DatabaseEngine { Embedded, Server, Standby, Pooler };

// Embedded and Server: the rows of every database test.
std::vector<DatabaseEngine> databaseEngines();
// Embedded, Server, Standby and Pooler.
std::vector<DatabaseEngine> everyDeployment();
// Server, Standby and Pooler: the rows of a test that needs the server.
std::vector<DatabaseEngine> serverDeployments();
std::string engineName(const ::testing::TestParamInfo<DatabaseEngine>& info);

// Whether the host database of the row is on the server.
bool onServerEngine(DatabaseEngine engine);
// Whether the environment names what the row needs.
bool configured(DatabaseEngine engine);
// Why a row does not run here (printed with the skip).
std::string notConfigured(DatabaseEngine engine);

// The test server's connection string; empty when none is configured.
QString testServer();
// The connection string of the test server's hot standby; empty when none.
QString testStandby();
// The connection string of the pooler in front of the test server; empty when none.
QString testPooler();
// The connection string the module reaches the server through on a server
// row: the server itself, its standby or the pooler.
QString testServerThrough(DatabaseEngine engine);

// Why a server row does not run here (printed with the skip).
inline constexpr const char* kNoServer =
    "no PostgreSQL server configured: set KORVA_TEST_SERVER to a connection string (./run test does)";

} // namespace korva::test

// Runs every test of a suite built on BothEnginesTest (or a fixture derived
// from it) once per engine: rows named Engines/Suite.Test/Embedded and
// Engines/Suite.Test/Server.
#define KORVA_ON_BOTH_ENGINES(Suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::korva::test::databaseEngines()),                    \
                             ::korva::test::engineName)

// The same, with two more rows for a suite whose module connection only
// reads: .../Standby and .../Pooler.
#define KORVA_ON_EVERY_DEPLOYMENT(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::korva::test::everyDeployment()),                    \
                             ::korva::test::engineName)
