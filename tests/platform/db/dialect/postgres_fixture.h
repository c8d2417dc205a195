#pragma once

#include "sqlite_fixture.h"

#include "platform/postgres_api/postgres_api.h"

#include <memory>
#include <string>

namespace korva::dialect::test {

// A database of its own on the test server (KORVA_TEST_SERVER) holding the
// notes' fixture tables, stand-ins for the host routines and a session-private
// korva.clausula_in; the session's user is KORVA. Dropped when the object goes.
class PostgresFixture {
public:
    // Empty when no server is configured.
    static std::string server();

    PostgresFixture();
    ~PostgresFixture();
    PostgresFixture(const PostgresFixture&) = delete;
    PostgresFixture& operator=(const PostgresFixture&) = delete;

    // Runs plain SQL; throws std::runtime_error with the server's text.
    void exec(const std::string& sql);
    // Runs one translated statement with its binds taken from `values`
    // (whole numbers typed as integers) and returns its rows; throws
    // std::runtime_error with the server's text.
    Rows run(const Statement& statement, const Values& values = {});
    // Translates for PostgreSQL and runs every statement; gives the rows of the last.
    Rows translateAndRun(const std::string& oracleSql, const Values& values = {});

private:
    std::string name_;
    postgres::ConnectionPtr conn_;
};

} // namespace korva::dialect::test
