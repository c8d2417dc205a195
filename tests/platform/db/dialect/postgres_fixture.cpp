/*
 * Gives each PostgreSQL test a database of its own on the server named by KORVA_TEST_SERVER. The
 * constructor connects as the admin login and makes sure the role korva exists. It then creates a
 * database owned by korva, reconnects as korva, and runs three scripts in order: the schemas and
 * routines, the vector rows, and the session's temporary clausula_in. run maps a translated
 * statement's binds to libpq text parameters and returns the rows as strings. translateAndRun uses
 * the notes' catalog, so clausula_in is read from the server's temp table. The destructor drops
 * the database.
 */
#include "postgres_fixture.h"

#include "vector_rows.h"

#include "platform/postgres_api/postgres_api.h"

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace korva::dialect::test {

namespace {

using Connection = postgres::ConnectionPtr;
using Result = postgres::ResultPtr;

// Throws with libpq's message whenever the connection status is not CONNECTION_OK.
Connection connect(const std::string& conninfo) {
    Connection conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(conn.get()));
    return conn;
}

// The raw result is wrapped before it is checked, so it is owned even on the throwing path. A null
// result counts as a fatal error. Only COMMAND_OK and TUPLES_OK pass, and the message carries the
// SQL that failed.
Result check(PGconn* conn, PGresult* raw, const std::string& sql) {
    Result result(raw);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string(PQerrorMessage(conn)) + " in: " + sql);
    return result;
}

// The stand-ins answer as the embedded fixture's do.
const char* const kObjects = R"sql(
SET client_min_messages = warning;
CREATE SCHEMA korva; CREATE SCHEMA korva_fis; CREATE SCHEMA korva_ven; CREATE SCHEMA korva_pcp;
CREATE SCHEMA korva_mat; CREATE SCHEMA korva_pec;
CREATE FUNCTION korva.permissao_empresa(c numeric) RETURNS integer LANGUAGE sql AS $$ SELECT CASE WHEN c = 2 THEN 0 ELSE 1 END $$;
CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$;
CREATE PROCEDURE korva.pkg_korva__set_empresa(c numeric) LANGUAGE sql AS $$ SELECT 1 $$;
CREATE PROCEDURE korva.set_nls_parameters() LANGUAGE sql AS $$ SELECT 1 $$;
CREATE FUNCTION korva.pkg_erro__mensagem_erro(t text) RETURNS text LANGUAGE sql AS $$ SELECT 'Erro ' || t $$;
CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() LANGUAGE sql AS $$ SELECT 1 $$;
CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() LANGUAGE sql AS $$ SELECT 1 $$;
CREATE TABLE a (id int, x int, y int, z int, flag int, s1 varchar(10), s2 varchar(10));
CREATE TABLE b (id int, x int, y int, z int, k varchar(1), emp int);
CREATE TABLE c (id int, x int, y int, z int);
)sql";

// The temp table exists only in this fixture's session, in pg_temp, with two keyed rows for the
// vectors to read.
const char* const kPrivateList = R"sql(
CREATE TEMP TABLE clausula_in (chave varchar(40), valor int, usuario varchar(40), data timestamp(0));
INSERT INTO pg_temp.clausula_in VALUES ('K1',1,'U',NULL), ('K2',2,'U',NULL);
)sql";

} // namespace

// Gives an empty string when the variable is unset.
std::string PostgresFixture::server() {
    const char* value = std::getenv("KORVA_TEST_SERVER");
    return value ? value : "";
}

PostgresFixture::PostgresFixture() {
    // The process id together with a per-process counter keeps database names apart between
    // processes and between fixtures in one process. The name holds only letters, digits and
    // underscores, so it goes into CREATE DATABASE unquoted.
    static int counter = 0;
    name_ = "korva_v_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Connection admin = connect(server());
    // The login KORVA owns the database, so USER answers KORVA; another test
    // process may be creating it at the same moment, which is no failure.
    check(admin.get(),
          PQexec(admin.get(), "DO $$ BEGIN CREATE ROLE korva LOGIN; "
                              "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"),
          "CREATE ROLE korva");
    check(admin.get(), PQexec(admin.get(), ("CREATE DATABASE " + name_ + " OWNER korva").c_str()), "CREATE DATABASE");
    // From this point every exec and run goes through korva's session, so USER answers korva and
    // the temp table belongs to that session.
    conn_ = connect(server() + " dbname=" + name_ + " user=korva");
    exec(kObjects);
    exec(kVectorRows);
    exec(kPrivateList);
}

PostgresFixture::~PostgresFixture() {
    // The fixture's own session is closed first, and the drop then runs from a separate admin
    // connection. WITH (FORCE) ends any sessions still open, and the result is ignored.
    conn_.reset();
    try {
        Connection admin = connect(server());
        // A destructor cannot fail the test; a database left over only costs space.
        Result dropped(PQexec(admin.get(), ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
    } catch (const std::runtime_error&) {}
}

// PQexec accepts several semicolon-separated statements when there are no parameters, which lets
// the fixture scripts run in one call.
void PostgresFixture::exec(const std::string& sql) { check(conn_.get(), PQexec(conn_.get(), sql.c_str()), sql); }

Rows PostgresFixture::run(const Statement& statement, const Values& values) {
    std::vector<std::optional<std::string>> texts;
    std::vector<Oid> types;
    // Literal binds use their own text. Other binds look up their parameter in values by exact
    // key, and a missing key throws. A nullopt value becomes a null pointer, which libpq sends as
    // SQL NULL.
    for (const Bind& b : statement.binds) {
        std::optional<std::string> value = b.literal;
        if (!b.literal) {
            auto it = values.find(b.parameter);
            if (it == values.end()) throw std::runtime_error("no value for parameter " + b.parameter);
            value = it->second;
        }
        // Only unsigned digit strings shorter than 18 characters are typed as integers, which
        // always fits int8. For example, "100" is typed 20 (int8's OID), while "-5" or a date text
        // stay at 0, leaving the server to infer the type.
        const bool integer = value && !value->empty() && value->find_first_not_of("0123456789") == std::string::npos &&
                             value->size() < 18;
        types.push_back(integer ? 20 : 0);
        texts.push_back(value);
    }
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    // The pointers point into texts, which is not changed again before the call, so they stay
    // valid.
    for (const auto& t : texts) pointers.push_back(t ? t->c_str() : nullptr);
    // Null lengths and formats mean every parameter is sent as text, and the final 0 asks for text
    // results.
    Result result = check(conn_.get(),
                          PQexecParams(conn_.get(), statement.sql.c_str(), static_cast<int>(pointers.size()),
                                       types.data(), pointers.data(), nullptr, nullptr, 0),
                          statement.sql);
    Rows rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        std::vector<std::string> row;
        row.reserve(PQnfields(result.get()));
        for (int c = 0; c < PQnfields(result.get()); ++c)
            row.push_back(PQgetisnull(result.get(), r, c) ? "NULL" : PQgetvalue(result.get(), r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows PostgresFixture::translateAndRun(const std::string& oracleSql, const Values& values) {
    // Every statement gets the same values. Earlier statements' rows are discarded, so only the
    // last statement's rows are returned.
    Translation t = translateForNotes(oracleSql, Target::PostgreSQL);
    Rows rows;
    for (const Statement& s : t.statements) rows = run(s, values);
    return rows;
}

} // namespace korva::dialect::test
