#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::test {

// The engines every database test runs on: the embedded one always, the
// server when the environment names one (KORVA_TEST_SERVER, a libpq
// connection string in key=value form to an administrator login; ./run test
// starts a private cluster and sets it).
enum class DatabaseEngine { Embedded, Server };

std::vector<DatabaseEngine> databaseEngines();
std::string engineName(const ::testing::TestParamInfo<DatabaseEngine>& info);

// The test server's connection string; empty when none is configured.
QString testServer();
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
