#pragma once

#include "host_translate.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace korva::dialect::test {

// A parameter value for a test run; nullopt binds NULL.
using Values = std::map<std::string, std::optional<std::string>>;
using Rows = std::vector<std::vector<std::string>>; // NULL shown as "NULL"

// An in-memory SQLite database with the host's schemas attached, the
// translator's builtins (user KORVA, the clock at 2024-01-20 10:30:00) and
// stand-ins for the host routines that record their calls.
// Owns its sqlite3 handle: closed in the destructor, whatever happened.
class SqliteFixture {
public:
    // The schemas attached as empty in-memory databases: the fixture makes
    // the tables it needs.
    SqliteFixture();
    // The schemas of the host database in `hostDatabase` (a directory the
    // schema made) attached, and the connection's private filter list and
    // session-parameter rows made as the host's connections make them, so
    // every table and column is the schema's own.
    explicit SqliteFixture(const QString& hostDatabase);
    ~SqliteFixture();
    SqliteFixture(const SqliteFixture&) = delete;
    SqliteFixture& operator=(const SqliteFixture&) = delete;

    // Runs plain SQL (fixture set-up); fails the test on error.
    void exec(const std::string& sql);

    // Runs one translated statement with its binds taken from `values`
    // (literal binds as given) and returns its rows. Throws std::runtime_error
    // with SQLite's message when the statement fails.
    Rows run(const Statement& statement, const Values& values = {});

    // Translates for SQLite and runs every statement; gives the rows of the last.
    Rows translateAndRun(const std::string& oracleSql, const Values& values = {});

    // What the stand-in routines recorded.
    std::string currentCompany() const { return company_; }
    std::vector<std::string> calls() const { return calls_; }
    std::vector<std::string> roleCalls() const { return roleCalls_; }

    sqlite3* handle() const { return db_; }

private:
    // The one-row table, the builtins and the stand-in routines.
    void addDualAndRoutines();
    void registerRoutines();

    sqlite3* db_ = nullptr;
    std::string company_ = "1";
    std::vector<std::string> calls_;
    std::vector<std::string> roleCalls_;
};

} // namespace korva::dialect::test
