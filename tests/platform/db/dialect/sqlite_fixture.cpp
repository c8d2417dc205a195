/*
 * Builds an in-memory SQLite connection that the translated statements run on. The schemas are
 * attached either as empty in-memory databases or from a host database directory. A one-row dual
 * table, the Oracle builtins with a fixed user and clock, and the host routines are then added.
 * The routines record their calls on the fixture: each one gets the fixture's address as user
 * data, so the fixture must stay where it was made. run prepares one statement, binds by position
 * and reads every column as text.
 */
#include "sqlite_fixture.h"

#include "platform/db/dialect/sqlite_builtins.h"
#include "schema/sqlite/host_database.h"
#include "schema/sqlite/host_routines.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace korva::dialect::test {

namespace {

// Finalizes a prepared statement when the scope ends.
struct StatementDeleter {
    // Finalizing in the deleter also covers the paths in run that throw after a successful
    // prepare.
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// This recovers the `this` that registerRoutines passes as the function's user data.
SqliteFixture* self(sqlite3_context* ctx) { return static_cast<SqliteFixture*>(sqlite3_user_data(ctx)); }

std::string textArg(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    // A NULL argument is read as the text "NULL".
    return t ? reinterpret_cast<const char*>(t) : "NULL";
}

} // namespace

SqliteFixture::SqliteFixture() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open SQLite");
    // Each ATTACH ':memory:' makes a separate empty database, so schema-qualified names such as
    // korva_fis.x resolve; the tests create the tables they need.
    for (const char* schema : {"korva", "korva_fis", "korva_ven", "korva_pcp", "korva_mat", "korva_pec"})
        exec(std::string("ATTACH ':memory:' AS ") + schema);
    addDualAndRoutines();
}

SqliteFixture::SqliteFixture(const QString& hostDatabase) {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open SQLite");
    // The private filter list and the session rows are made after the host schemas are attached
    // and before the routines are registered.
    schema::attachSchemas(db_, hostDatabase);
    schema::sqlite::createClausulaIn(db_);
    schema::sqlite::createKorvaSession(db_);
    addDualAndRoutines();
}

void SqliteFixture::addDualAndRoutines() {
    // One row, so a SELECT FROM dual returns exactly one row.
    exec("CREATE TABLE main.dual (dummy TEXT); INSERT INTO main.dual VALUES ('X')");
    // A fixed user and clock keep USER and SYSDATE results constant between runs.
    registerOracleBuiltins(db_, {QStringLiteral("KORVA"), [] { return DateTime::fromParts(2024, 1, 20, 10, 30, 0); }});
    registerRoutines();
}

SqliteFixture::~SqliteFixture() { sqlite3_close_v2(db_); }

void SqliteFixture::exec(const std::string& sql) {
    char* error = nullptr;
    // A failure is recorded as a non-fatal test failure instead of being thrown, so the set-up
    // continues and the test reports the SQL that failed.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        ADD_FAILURE() << "fixture SQL failed: " << message << "\n" << sql;
    }
}

void SqliteFixture::registerRoutines() {
    auto add = [this](const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
        // The fixture pointer becomes user data, and the return code is not checked.
        sqlite3_create_function_v2(db_, name, argc, SQLITE_UTF8, this, fn, nullptr, nullptr, nullptr);
    };
    // The names join schema and package with double underscores, as the SQLite translation calls
    // the host routines. Company 2 answers 0 (no permission) and every other company answers 1.
    add("korva__permissao_empresa", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        sqlite3_result_int(c, sqlite3_value_int(v[0]) == 2 ? 0 : 1);
    });
    add("korva__pkg_korva__get_empresa", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so changing company_ later does not affect
        // results already returned.
        sqlite3_result_text(c, self(c)->company_.c_str(), -1, SQLITE_TRANSIENT);
    });
    add("korva__pkg_korva__set_empresa", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        // Stored as text, so a bound integer 2 becomes "2", which currentCompany then returns.
        self(c)->company_ = textArg(v[0]);
        self(c)->calls_.push_back("set_empresa");
        sqlite3_result_null(c);
    });
    add("korva__set_nls_parameters", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        self(c)->calls_.push_back("set_nls_parameters");
        sqlite3_result_null(c);
    });
    add("korva__pkg_erro__mensagem_erro", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        std::string text = "Erro " + textArg(v[0]);
        sqlite3_result_text(c, text.c_str(), -1, SQLITE_TRANSIENT);
    });
    add("korva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0,
        [](sqlite3_context* c, int, sqlite3_value**) {
            self(c)->calls_.push_back("grava_inconsistencia");
            sqlite3_result_null(c);
        });
    add("korva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        self(c)->calls_.push_back("zera_inconsistencia");
        sqlite3_result_null(c);
    });
    add("korva_set_role", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        // Records the role and password as one "role/password" entry and answers 1.
        self(c)->roleCalls_.push_back(textArg(v[0]) + "/" + textArg(v[1]));
        sqlite3_result_int(c, 1);
    });
}

Rows SqliteFixture::run(const Statement& statement, const Values& values) {
    sqlite3_stmt* raw = nullptr;
    // Only the first statement of the text is prepared, and any tail is ignored, so each Statement
    // must hold exactly one statement.
    if (sqlite3_prepare_v2(db_, statement.sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + statement.sql);
    StatementHandle stmt(raw);
    // A mismatch means the translator's binds and the placeholders in the SQL disagree; the
    // statement fails before anything runs.
    if (sqlite3_bind_parameter_count(raw) != static_cast<int>(statement.binds.size()))
        throw std::runtime_error("placeholder count differs from binds in: " + statement.sql);
    for (std::size_t i = 0; i < statement.binds.size(); ++i) {
        const Bind& b = statement.binds[i];
        std::optional<std::string> value = b.literal;
        if (!b.literal) {
            auto it = values.find(b.parameter);
            if (it == values.end()) throw std::runtime_error("no value for parameter " + b.parameter);
            value = it->second;
        }
        // SQLite numbers its parameters from 1.
        int index = static_cast<int>(i + 1);
        // Whole numbers are bound as numbers, as the driver binds numeric values.
        bool integer = value && !value->empty() && value->find_first_not_of("0123456789") == std::string::npos &&
                       value->size() < 18;
        if (integer)
            sqlite3_bind_int64(raw, index, std::stoll(*value));
        else if (value)
            sqlite3_bind_text(raw, index, value->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(raw, index);
    }
    Rows rows;
    int rc;
    // REAL cells come back as text with a decimal point, for example 15 stored as a real reads
    // "15.0".
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) {
            const unsigned char* t = sqlite3_column_text(raw, c);
            row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        rows.push_back(std::move(row));
    }
    // Any result other than SQLITE_DONE after the last row means the step failed.
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + statement.sql);
    return rows;
}

Rows SqliteFixture::translateAndRun(const std::string& oracleSql, const Values& values) {
    // Uses the host catalog, so tables the client keeps are read from the connection's own
    // temporary tables.
    Translation t = translate(oracleSql, Target::SQLite);
    Rows rows;
    for (const Statement& s : t.statements) rows = run(s, values);
    return rows;
}

} // namespace korva::dialect::test
