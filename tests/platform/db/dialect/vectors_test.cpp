// The design notes' test vectors, run on both engines: each input is
// translated, executed on a small fixture (embedded, and on the test server),
// and its rows are compared with the rows Oracle gives. Rows, not texts, are
// compared: a plausible text can still return other rows (a predicate in ON
// instead of WHERE, a lost line break).
#include "postgres_fixture.h"
#include "sqlite_fixture.h"
#include "vector_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace korva::dialect::test {
namespace {

// Creates the tables that kVectorRows fills, so it must run before it, and each column list must
// match the row width there: seven values per row of a, six of b, four of c. Only the embedded run
// uses it; the server fixture builds its own tables.
const char* const fixtureSql = R"(
CREATE TABLE main.a (id int, x int, y int, z int, flag int, s1 varchar(10), s2 varchar(10));
CREATE TABLE main.b (id int, x int, y int, z int, k varchar(1), emp int);
CREATE TABLE main.c (id int, x int, y int, z int);
)";

// The private list the vectors call korva.clausula_in holds two rows: K1 with valor 1 and K2 with
// valor 2. D1 deletes K1 and leaves K2, and D2 deletes valor > 1 and leaves K1. F7 looks for chave
// NOPE, so count(*) is 0 and gives 'N', and max(1) is NULL and gives nvl's 0.
const char* const fixturePrivateList = R"(
CREATE TEMP TABLE clausula_in (chave varchar(40), valor int, usuario varchar(40), data text);
INSERT INTO temp.clausula_in VALUES ('K1',1,'U',NULL), ('K2',2,'U',NULL);
)";

// Rows means the translation must succeed and its rows are compared. Error means translation must
// throw a TranslationError whose code equals `error`. DatabaseError means translation succeeds but
// running the first statement must throw std::runtime_error.
enum class Expect { Rows, Error, DatabaseError };

// One test vector, written positionally in vectors[] in this field order: id, oracle, values,
// rows, expect, error, warning, after, afterRows. A field inserted in the middle would shift every
// initializer below it.
struct Vector {
    const char* id;
    const char* oracle;
    // Named bind values, with std::nullopt standing for SQL NULL. L2 expects :Empresa and :GRUPO
    // to take the values keyed empresa and grupo.
    Values values = {};
    // Expected rows as texts, with a NULL cell written "NULL". They are compared only when `after`
    // is empty.
    Rows rows = {};
    Expect expect = Expect::Rows;
    const char* error = "";   // expected TranslationError code
    const char* warning = ""; // expected warning prefix
    const char* after = "";   // Oracle query run after a DML vector
    // Expected rows of the `after` query, compared instead of `rows` when `after` is set.
    Rows afterRows = {};
};

// Lets gtest print a vector by its id in failure messages instead of dumping its bytes.
void PrintTo(const Vector& v, std::ostream* os) { *os << v.id; }

const Vector vectors[] = {
    // Lexical
    {"L1",
     "SELECT 'it''s (+) -- not a comment' \"Txt\" /* :p1 and (+) stay */ FROM DUAL -- :p2 trailing",
     {},
     {{"it's (+) -- not a comment"}}},
    {"L2",
     "SELECT p.codigo FROM korva_ven.produto p WHERE p.empresa = :Empresa AND (p.grupo = :grupo OR :GRUPO IS NULL) "
     "AND p.ativo = :empresa_ativo ORDER BY p.codigo",
     {{"empresa", "1"}, {"grupo", std::nullopt}, {"empresa_ativo", "1"}},
     {{"1"}, {"2"}}},
    // Literals are never scanned: "::" inside one stays two colons.
    {"L3", "SELECT 'Hora::' \"Rotulo\", :hora \"H\" FROM DUAL;", {{"hora", "10:30"}}, {{"Hora::", "10:30"}}},
    {"L4", "SELECT q'[it's]' FROM DUAL", {}, {}, Expect::Error, "E_LEX_UNSUPPORTED"},
    {"L5", "SELECT 'abc FROM DUAL", {}, {}, Expect::Error, "E_LEX_UNTERMINATED"},
    {"L6", "SELECT a.id FROM a, b WHERE a.x = b.x(+) -- join b\n  AND a.z > 4 ORDER BY a.id", {}, {{"1"}, {"3"}}},
    // Outer joins
    {"O1", "SELECT a.id, b.id FROM a, b WHERE b.x(+) = a.x ORDER BY a.id", {}, {{"1", "1"}, {"2", "2"}, {"3", "NULL"}}},
    {"O2",
     "SELECT a.id, b.id, c.id FROM c, b, a WHERE a.x = b.x(+) AND b.z = c.z(+) ORDER BY a.id",
     {},
     {{"1", "1", "1"}, {"2", "2", "NULL"}, {"3", "NULL", "NULL"}}},
    {"O3",
     "SELECT p.codigo, g.nome, s.nome FROM korva_ven.produto p, korva_ven.grupo g, korva_ven.subgrupo s, "
     "korva_fis.empresa e WHERE p.grupo = g.codigo(+) AND p.empresa = g.empresa(+) AND g.codigo = s.grupo(+) AND "
     "g.empresa = s.empresa(+) AND p.empresa = e.codigo_empresa AND e.codigo_empresa = :empresa ORDER BY p.codigo",
     {{"empresa", "1"}},
     {{"1", "Fixadores", "Sub A"}, {"2", "Roscas", "NULL"}, {"3", "NULL", "NULL"}}},
    {"O4",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND b.k(+) = 'S' ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "NULL"}, {"3", "NULL"}}},
    {"O5",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND b.k = 'S' ORDER BY a.id",
     {},
     {{"1", "1"}},
     Expect::Rows,
     "",
     "W_NULL_REJECTED"},
    {"O6", "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND a.z > 4 ORDER BY a.id", {}, {{"1", "1"}, {"3", "NULL"}}},
    {"O7", "SELECT a.id FROM a, b WHERE a.x = b.x(+) AND b.x IS NULL ORDER BY a.id", {}, {{"3"}}},
    {"O8",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND b.x(+) IS NULL ORDER BY a.id",
     {},
     {{"1", "NULL"}, {"2", "NULL"}, {"3", "NULL"}}},
    {"O9",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND a.y = b.y(+) ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "NULL"}, {"3", "NULL"}}},
    {"O10",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND a.y = b.y ORDER BY a.id",
     {},
     {{"1", "1"}},
     Expect::Rows,
     "",
     "W_NULL_REJECTED"},
    {"O11",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND b.emp(+) = :empresa ORDER BY a.id",
     {{"empresa", "2"}},
     {{"1", "NULL"}, {"2", "2"}, {"3", "NULL"}}},
    {"O12",
     "SELECT t1.id, t2.id FROM a t1, b t2 WHERE t1.id = :b1 AND t2.id(+) = :b2",
     {{"b1", "3"}, {"b2", "3"}},
     {},
     Expect::Rows,
     "",
     "W_MARK_IGNORED"},
    {"O13",
     "SELECT a.id, b.id, c.id FROM a, b, c WHERE a.id = b.id AND b.id(+) = c.id ORDER BY a.id",
     {},
     {{"1", "1", "1"}},
     Expect::Rows,
     "",
     "W_NULL_REJECTED"},
    {"O14",
     "SELECT a.id, b.id, c.id FROM a, b, c WHERE a.x = c.x(+) AND b.y = c.y(+) ORDER BY a.id, b.id",
     {},
     {{"1", "1", "1"},
      {"1", "2", "NULL"},
      {"1", "4", "NULL"},
      {"2", "1", "NULL"},
      {"2", "2", "4"},
      {"2", "4", "NULL"},
      {"3", "1", "NULL"},
      {"3", "2", "NULL"},
      {"3", "4", "NULL"}}},
    {"O15",
     "SELECT a.id, b.id, c.id FROM a, b, c WHERE a.x = b.x(+) AND b.z = c.z ORDER BY a.id",
     {},
     {{"1", "1", "1"}},
     Expect::Rows,
     "",
     "W_NULL_REJECTED"},
    {"O16", "SELECT a.id FROM a, b WHERE a.x = b.x(+) OR a.y = b.y(+)", {}, {}, Expect::Error, "E_MARK_IN_OR"},
    {"O17",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) AND b.k(+) IN ('S', 'X') ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "NULL"}, {"3", "NULL"}}},
    {"O18", "SELECT a.id FROM a, b WHERE b.x(+) IN (a.x, a.y)", {}, {}, Expect::Error, "E_MARK_IN_IN_LIST"},
    {"O19",
     "SELECT a.id FROM a, b WHERE a.x = b.x(+) AND b.id(+) = (SELECT max(c.id) FROM c)",
     {},
     {},
     Expect::Error,
     "E_MARK_WITH_SUBQUERY"},
    {"O20", "SELECT a.id FROM a, b WHERE a.x(+) = b.x(+)", {}, {}, Expect::Error, "E_MARK_TWO_TABLES"},
    {"O21", "SELECT a.id FROM a, b WHERE a.x = b.x(+) AND b.y = a.y(+)", {}, {}, Expect::Error, "E_MARK_CYCLE"},
    {"O22",
     "SELECT a.id FROM a JOIN c ON a.x = c.x, b WHERE a.y = b.y(+)",
     {},
     {},
     Expect::Error,
     "E_MARK_WITH_ANSI_JOIN"},
    {"O23",
     "SELECT a.id, b.id FROM a, b WHERE a.x = nvl(b.x(+), 0) AND b.k(+) = CASE WHEN a.flag = 1 THEN 'S' ELSE 'N' "
     "END ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "2"}, {"3", "NULL"}}},
    {"O24",
     "SELECT f.codigo, empresa.nome FROM korva_fis.empresa, korva_fis.filial f WHERE f.empresa = "
     "empresa.codigo_empresa(+) AND KORVA.PERMISSAO_EMPRESA(f.empresa) = 1 ORDER BY f.codigo",
     {},
     {{"10", "E1"}, {"11", "NULL"}}},
    {"O25",
     "SELECT a.id, v.n FROM a, (SELECT b.x, count(c.id) n FROM b, c WHERE b.z = c.z(+) GROUP BY b.x) v WHERE a.x = "
     "v.x(+) ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "0"}, {"3", "NULL"}}},
    {"O26",
     "SELECT a.id, (SELECT count(*) FROM b, c WHERE b.x = a.x AND b.z = c.z(+)) qtd FROM a ORDER BY a.id",
     {},
     {{"1", "1"}, {"2", "1"}, {"3", "0"}}},
    {"O27",
     "SELECT a.id FROM a WHERE a.x IN (SELECT b.x FROM b, c WHERE b.z = c.z(+) AND c.id IS NULL) ORDER BY a.id",
     {},
     {{"2"}}},
    {"O28",
     "SELECT a1.id, a2.id FROM a a1, a a2 WHERE a1.z = a2.id(+) ORDER BY a1.id",
     {},
     {{"1", "NULL"}, {"2", "3"}, {"3", "NULL"}}},
    {"O29", "SELECT a.id FROM a, b WHERE a.x = k(+)", {}, {}, Expect::Error, "E_UNQUALIFIED_MARK"},
    {"O30",
     "SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) UNION ALL SELECT a.id, c.id FROM a, c WHERE a.x = c.x(+) "
     "ORDER BY 1, 2",
     {},
     {{"1", "1"}, {"1", "1"}, {"2", "2"}, {"2", "4"}, {"3", "3"}, {"3", "NULL"}}},
    // Functions, expressions, ordering
    {"F1",
     "SELECT p.codigo, nvl(p.obs, '-') \"Obs\" FROM korva_ven.produto p ORDER BY p.codigo",
     {},
     {{"1", "inox"}, {"2", "-"}, {"3", "-"}, {"4", "-"}}},
    {"F2",
     "SELECT a.id, to_char(a.x - 2, '09') \"V\" FROM a ORDER BY a.id",
     {},
     {{"1", "-01"}, {"2", " 00"}, {"3", " 01"}}},
    {"F3",
     "SELECT a.id, a.s1 || ' - ' || a.s2 \"Desc\" FROM a ORDER BY a.id",
     {},
     {{"1", "p - q"}, {"2", "p - "}, {"3", " - "}}},
    {"F4", "SELECT a.id, a.s1 || a.s2 \"J\" FROM a ORDER BY a.id", {}, {{"1", "pq"}, {"2", "p"}, {"3", "NULL"}}},
    {"F5",
     "SELECT a.id, a.x || a.y \"XY\", 'Emp ' || :empresa \"E\" FROM a ORDER BY a.id",
     {{"empresa", "7"}},
     {{"1", "110", "Emp 7"}, {"2", "220", "Emp 7"}, {"3", "330", "Emp 7"}}},
    {"F6", "SELECT 'a' || 1 + 2 \"X\" FROM DUAL", {}, {}, Expect::Error, "E_CONCAT_PRECEDENCE"},
    {"F7",
     "SELECT nvl(max(1), 0) \"Existe\", CASE WHEN count(*) > 1 THEN 'S' ELSE 'N' END \"Varios\" FROM "
     "korva.clausula_in WHERE chave = :chave",
     {{"chave", "NOPE"}},
     {{"0", "N"}}},
    {"F8", "SELECT SYSDATE \"Data\" FROM DUAL", {}, {{"2024-01-20 10:30:00"}}},
    {"F9", "select user \"USER\" from dual", {}, {{"KORVA"}}},
    // Outside the mapping: passed on unchanged, the database judges it.
    {"F10", "SELECT decode(a.x, 1, 'um', 'outro') FROM a", {}, {}, Expect::DatabaseError},
    {"F11", "SELECT SYSDATE - 1 \"Ontem\" FROM DUAL", {}, {}, Expect::Error, "E_UNSUPPORTED_DATE_ARITH"},
    {"F12",
     "SELECT p.codigo, p.grupo FROM korva_ven.produto p ORDER BY p.grupo, p.codigo DESC",
     {},
     {{"4", "10"}, {"1", "10"}, {"2", "20"}, {"3", "NULL"}}},
    {"F13",
     "SELECT 1 \"Ok\" FROM DUAL WHERE EXISTS (SELECT 1 FROM korva_fis.empresa WHERE codigo_empresa = :e)",
     {{"e", "1"}},
     {{"1"}}},
    // Names
    {"N1",
     "SELECT p.codigo FROM korva_ven.produto p WHERE p.empresa = KORVA.PKG_KORVA.GET_EMPRESA ORDER BY p.codigo",
     {},
     {{"1"}, {"2"}, {"3"}}},
    {"N2", "SELECT korva.pkg_erro.mensagem_erro(:1) FROM dual", {{"1", "E042"}}, {{"Erro E042"}}},
    {"N3",
     "SELECT korva_fis.empresa.nome FROM korva_fis.empresa WHERE korva_fis.empresa.codigo_empresa = 1",
     {},
     {{"E1"}}},
    {"N4",
     "select empresa.nome from korva_fis.empresa where KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1 order by 1",
     {},
     {{"E1"}}},
    {"N5", "SELECT \"CODIGO\", nome \"Nome\" FROM korva_ven.produto WHERE \"EMPRESA\" = 2", {}, {{"4", "Prego"}}},
    // A sub-select in FROM needs no name in Oracle, as the search dialogs wrap their callers' statements.
    {"N6",
     "SELECT * FROM (\r\nSELECT p.codigo, p.nome FROM korva_ven.produto p WHERE p.empresa = :e ORDER BY p.codigo\r\n)"
     "\r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE '%R%' \r\n/* Clausula ORDER BY */\r\nORDER BY \"NOME\"",
     {{"e", "1"}},
     {{"3", "Arruela"}, {"1", "Parafuso"}, {"2", "Porca"}}},
    {"N7",
     "SELECT x.id, n FROM (SELECT id FROM a WHERE id < 3) x, (SELECT count(*) n FROM b), (SELECT 1 one FROM dual) "
     "ORDER BY x.id",
     {},
     {{"1", "3"}, {"2", "3"}}},
    // DML
    {"D1",
     "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave",
     {{"chave", "K1"}},
     {},
     Expect::Rows,
     "",
     "",
     "SELECT chave FROM korva.clausula_in ORDER BY chave",
     {{"K2"}}},
    {"D2",
     "DELETE KORVA.CLAUSULA_IN c WHERE c.valor > :v",
     {{"v", "1"}},
     {},
     Expect::Rows,
     "",
     "",
     "SELECT chave FROM korva.clausula_in ORDER BY chave",
     {{"K1"}}},
    {"D3",
     "INSERT INTO korva.clausula_in (chave, valor, usuario, data) VALUES (:chave, nvl(:valor, 0), user, SYSDATE)",
     {{"chave", "K9"}, {"valor", std::nullopt}},
     {},
     Expect::Rows,
     "",
     "",
     "SELECT valor, usuario, data FROM korva.clausula_in WHERE chave = 'K9'",
     {{"0", "KORVA", "2024-01-20 10:30:00"}}},
    {"D4",
     "INSERT INTO korva.clausula_in (chave, valor, usuario) VALUES ('K5', 1, '')",
     {},
     {},
     Expect::Rows,
     "",
     "",
     "SELECT chave FROM korva.clausula_in WHERE usuario IS NULL",
     {{"K5"}}},
    // Blocks
    {"P3",
     "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
     "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
     {},
     {},
     Expect::Rows,
     "",
     "",
     "SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao",
     {{"0"}}},
    {"P4", "BEGIN IF :x = 1 THEN KORVA.SET_NLS_PARAMETERS; END IF; END;", {}, {}, Expect::Error, "E_UNSUPPORTED_PLSQL"},
};

// Embedded translates for SQLite and runs on a SqliteFixture. Server translates for PostgreSQL and
// runs on a PostgresFixture, and is skipped when no server is configured.
enum class Engine { Embedded, Server };

// Runs a vector's translation on one engine's fixture and compares its rows
// (or those of the query run after it) with Oracle's.
template <class Fixture> void expectOracleRows(const Vector& v, const Translation& t, Fixture& db) {
    // Only the first translated statement is run here, and it must fail. No rows are compared.
    if (v.expect == Expect::DatabaseError) {
        EXPECT_THROW(db.run(t.statements.at(0), v.values), std::runtime_error);
        return;
    }
    // Every statement runs in order on the same fixture, and `rows` keeps only the last one's
    // result. A translation of several statements is therefore judged by its last statement, or by
    // the `after` query.
    Rows rows;
    for (const Statement& s : t.statements) rows = db.run(s, v.values);
    // The `after` text is Oracle SQL, translated and run on the same fixture, so it sees what the
    // vector's DML changed. The vector's own rows are then ignored.
    if (*v.after)
        EXPECT_EQ(db.translateAndRun(v.after), v.afterRows);
    else
        EXPECT_EQ(rows, v.rows);
}

// Every vector on both engines: translated for SQLite and run on an embedded
// fixture, translated for PostgreSQL and run on the test server.
class NotesVectors : public ::testing::TestWithParam<std::tuple<Vector, Engine>> {};

TEST_P(NotesVectors, GiveOracleRows) {
    // A reference into the current (Vector, Engine) parameter. Nothing is copied.
    const auto& [v, engine] = GetParam();
    const bool onServer = engine == Engine::Server;
    if (onServer && PostgresFixture::server().empty())
        GTEST_SKIP() << "no PostgreSQL server configured: set KORVA_TEST_SERVER (./run test does)";
    const std::string id = v.id;
    // The expected rows of F8 and D3 hold a fixed date-time, 2024-01-20 10:30:00, which the
    // server's own clock would not give.
    if (onServer && (id == "F8" || id == "D3")) GTEST_SKIP() << "reads the server's clock, which a test cannot set";
    const Target target = onServer ? Target::PostgreSQL : Target::SQLite;
    // The server fixture keeps korva.clausula_in in the session, the embedded
    // one in its own temporary table, as the host's connections do.
    const auto translateFor = onServer ? &translateForNotes : &translate;
    // Error vectors stop at translation, so no fixture is built. A translation that succeeds is a
    // failure, and a thrown code is compared with its message shown.
    if (v.expect == Expect::Error) {
        try {
            translateFor(v.oracle, target);
            ADD_FAILURE() << "translated, expected " << v.error;
        } catch (const TranslationError& e) { EXPECT_EQ(e.code(), v.error) << e.what(); }
        return;
    }
    // A translation that throws here ends the test as a failure with the exception uncaught by the
    // test body.
    const Translation t = translateFor(v.oracle, target);
    // The vector needs exactly one warning, starting with the given prefix: rfind(prefix, 0)
    // returns 0 only when the prefix sits at position 0. ASSERT stops the test on a wrong count,
    // so warnings[0] is never read from an empty list.
    if (*v.warning) {
        ASSERT_EQ(t.warnings.size(), 1u);
        EXPECT_EQ(t.warnings[0].rfind(v.warning, 0), 0u) << t.warnings[0];
    } else {
        // Vectors that name no warning must produce none at all.
        EXPECT_TRUE(t.warnings.empty());
    }
    // A fresh fixture for each test, so DML vectors such as D1 or P3 do not change the rows
    // another vector reads.
    if (onServer) {
        PostgresFixture pg;
        expectOracleRows(v, t, pg);
    } else {
        // The order matters: tables first, then the shared rows, which insert into a, b and c and
        // create the korva_ven and korva_fis tables, then the private list.
        SqliteFixture db;
        db.exec(fixtureSql);
        db.exec(kVectorRows);
        db.exec(fixturePrivateList);
        expectOracleRows(v, t, db);
    }
}

// Every vector is crossed with both engines, and each test is named from the vector id plus the
// engine, e.g. O1_Server. Ids must therefore be unique and usable in a gtest name.
INSTANTIATE_TEST_SUITE_P(Dialect, NotesVectors,
                         ::testing::Combine(::testing::ValuesIn(vectors),
                                            ::testing::Values(Engine::Embedded, Engine::Server)),
                         [](const ::testing::TestParamInfo<NotesVectors::ParamType>& info) {
                             return std::string(std::get<0>(info.param).id) +
                                    (std::get<1>(info.param) == Engine::Server ? "_Server" : "_Embedded");
                         });

} // namespace
} // namespace korva::dialect::test
