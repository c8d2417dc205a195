// Translator behaviour that rows on a fixture cannot show: texts, binds,
// statement lists, errors, secrets, the PostgreSQL seam and the cache.
#include "platform/db/dialect/statement_shapes.h"
#include "platform/db/dialect/translation_cache.h"
#include "host_translate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace korva::dialect::test {
namespace {

// Collects each bind's parameter name in bind order so a test can compare the whole list at once.
// A bind that carries a literal rather than a named parameter shows as an empty string, as the
// role name does in the SET ROLE test.
std::vector<std::string> names(const Statement& s) {
    std::vector<std::string> out;
    for (const Bind& b : s.binds) out.push_back(b.parameter);
    return out;
}

// Reduces a translation to one word: the TranslationError's code if translate throws one, or
// "none" if it returns. Any other exception type is not caught, so it escapes and fails the
// calling test.
std::string errorCode(const std::string& sql, Target target = Target::SQLite) {
    try {
        // The result is discarded on purpose; only whether and how translate throws matters here.
        translate(sql, target);
    } catch (const TranslationError& e) { return e.code(); }
    return "none";
}

// One row of the text table: an input, the target dialect, and the exact SQL its single statement
// must become.
struct TextCase {
    const char* input;
    Target target;
    const char* expected;
};

TEST(Translator, RewritesTextAsExpected) {
    // The expected texts show each target's placeholder style: SQLite numbers parameters ?1, ?2
    // and PostgreSQL uses $1, $2. On PostgreSQL, a filter-list table read twice reuses the same
    // $1..$4 array binds for both aliases. In the rowid case the rowid parameter becomes $4
    // because the three array binds come first.
    const TextCase cases[] = {
        // Statements with nothing to rewrite come back byte for byte.
        {"UPDATE t SET a = 1 /* c */\n WHERE b = 'x' -- end\n", Target::SQLite,
         "UPDATE t SET a = 1 /* c */\n WHERE b = 'x' -- end\n"},
        // A moved line comment keeps its line end, so it swallows nothing.
        {"SELECT a.id FROM a, b WHERE a.x = b.x(+) -- join b\n  AND a.z > 4", Target::SQLite,
         "SELECT a.id FROM a LEFT JOIN b ON a.x = b.x -- join b\n WHERE a.z > 4"},
        {"SELECT a.id FROM a, b WHERE a.x = b.x(+) -- only join", Target::SQLite,
         "SELECT a.id FROM a LEFT JOIN b ON a.x = b.x -- only join\n"},
        {"SELECT x FROM t WHERE y = 'a::b' AND z = :p::text", Target::SQLite,
         "SELECT x FROM t WHERE y = 'a::b' AND z = ?1:text"},
        {"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", Target::SQLite,
         "DELETE FROM temp.clausula_in WHERE CHAVE = ?1"},
        {"SELECT 1 FROM a MINUS SELECT 2 FROM b", Target::SQLite, "SELECT 1 FROM a EXCEPT SELECT 2 FROM b"},
        {"select x from t order by x desc nulls last, y", Target::SQLite,
         "select x from t order by x desc nulls last, y NULLS LAST"},
        {"BEGIN KORVA.SET_NLS_PARAMETERS; END;", Target::PostgreSQL, "CALL  korva.set_nls_parameters()"},
        {"SELECT a.s1 || :p \"J\" FROM a", Target::PostgreSQL,
         "SELECT NULLIF(CONCAT(a.s1, CAST($1 AS text)), '') \"J\" FROM a"},
        // The server keeps no filter-list rows: the client's rows are bound as
        // arrays, and a change is a SELECT the client applies.
        {"DELETE KORVA.CLAUSULA_IN", Target::PostgreSQL,
         "SELECT ctid FROM unnest($1::integer[], $2::numeric[], $3::timestamp(0)[], $4::varchar[]) WITH "
         "ORDINALITY AS clausula_in(chave, numero, data, caracter, ctid)"},
        {"delete korva.korva_session s where s.name like '*BDE*%'", Target::PostgreSQL,
         "SELECT ctid FROM unnest($1::varchar[], $2::double precision[], $3::varchar[]) WITH ORDINALITY "
         "AS s(name, n_value, c_value, ctid) where s.name like '*BDE*%'"},
        {"UPDATE KORVA.CLAUSULA_IN SET CARACTER = nvl(:c, 'x'), NUMERO = NUMERO + 1 WHERE CHAVE = 2",
         Target::PostgreSQL,
         "SELECT ctid, CAST((coalesce($1, 'x')) AS varchar), CAST((NUMERO + 1) AS numeric) FROM "
         "unnest($2::integer[], $3::numeric[], $4::timestamp(0)[], $5::varchar[]) WITH ORDINALITY AS "
         "clausula_in(chave, numero, data, caracter, ctid) WHERE CHAVE = 2"},
        {"SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND KORVA.CLAUSULA_IN.DATA IS NULL", Target::PostgreSQL,
         "SELECT NUMERO FROM unnest($1::integer[], $2::numeric[], $3::timestamp(0)[], $4::varchar[]) AS "
         "clausula_in(chave, numero, data, caracter) WHERE CHAVE = 1 AND clausula_in.DATA IS NULL"},
        {"select rowid, name from korva.korva_session where rowid = :r", Target::PostgreSQL,
         "select ctid AS rowid, name from unnest($1::varchar[], $2::double precision[], $3::varchar[]) WITH "
         "ORDINALITY AS korva_session(name, n_value, c_value, ctid) where ctid = $4"},
        {"select c.numero from korva.clausula_in c, korva.clausula_in AS d where c.chave = d.chave", Target::PostgreSQL,
         "select c.numero from unnest($1::integer[], $2::numeric[], $3::timestamp(0)[], $4::varchar[]) AS "
         "c(chave, numero, data, caracter), unnest($1::integer[], $2::numeric[], $3::timestamp(0)[], $4::varchar[]) "
         "AS d(chave, numero, data, caracter) where c.chave = d.chave"},
        // ROWID is the row's address on the server, labelled ROWID in a select list.
        {"select ROWID, codigo from korva_ven.produto where ROWID = :r order by rowid", Target::PostgreSQL,
         "select ctid AS rowid, codigo from korva_ven.produto where ctid = $1 order by ctid"},
        {"select codigo, (select max(x) from t), rowid from p", Target::PostgreSQL,
         "select codigo, (select max(x) from t), ctid AS rowid from p"},
        {"select ROWID from korva_ven.produto", Target::SQLite, "select ROWID from korva_ven.produto"},
        // The server reads a filter-list number as the embedded engine does ("0,25" or "0.25").
        {"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", Target::PostgreSQL,
         "SELECT CAST(($1) AS integer), CAST(korva.texto_numero(($2)::text) AS numeric)"},
        {"INSERT INTO KORVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:C, nvl(:D, 'x'))", Target::PostgreSQL,
         "SELECT CAST(($1) AS integer), CAST((coalesce($2, 'x')) AS varchar)"},
        {"SELECT \"CODIGO\", nome \"Nome\", x AS \"X\" FROM korva_ven.produto WHERE \"EMPRESA\" = 2 ORDER BY \"Data\"",
         Target::PostgreSQL,
         "SELECT codigo, nome \"Nome\", x AS \"X\" FROM korva_ven.produto WHERE empresa = 2 ORDER BY \"Data\""},
        {"select user \"USER\", SYSDATE from dual", Target::PostgreSQL,
         "select upper(session_user) \"USER\", LOCALTIMESTAMP(0)"},
        // DUAL goes with its alias; anything else after it stays for the engine to judge.
        {"SELECT 1 x FROM dual d", Target::SQLite, "SELECT 1 x"},
        {"SELECT 1 x FROM dual ORDER BY 1", Target::SQLite, "SELECT 1 x ORDER BY 1 NULLS LAST"},
        {"SELECT 1 x FROM dual d junk", Target::SQLite, "SELECT 1 x FROM dual d junk"},
    };
    // ASSERT_EQ stops the whole test at the first input that yields another statement count, so
    // later rows go unchecked. The EXPECT on the text lets every row report its mismatch.
    for (const TextCase& c : cases) {
        Translation t = translate(c.input, c.target);
        ASSERT_EQ(t.statements.size(), 1u) << c.input;
        EXPECT_EQ(t.statements[0].sql, c.expected) << c.input;
    }
}

// Each call inside the block becomes its own statement, and `NULL;` yields none, so there are two.
// Parameters are numbered from ?1 again in each statement: in `proc(:b, :A)`, :b is ?1 and :A is
// ?2, and the names come back lower-cased as "b" and "a". A dotted routine name is joined with
// double underscores.
TEST(Translator, BlockStatementsNumberTheirOwnParameters) {
    Translation t = translate("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:a); proc(:b, :A); NULL; END;", Target::SQLite);
    ASSERT_EQ(t.statements.size(), 2u);
    // atomic marks that the block's statements belong together, as one block.
    EXPECT_TRUE(t.atomic);
    EXPECT_EQ(t.statements[0].sql, "SELECT  korva__pkg_korva__set_empresa(?1)");
    EXPECT_EQ(t.statements[1].sql, "SELECT  proc(?1, ?2)");
    EXPECT_EQ(names(t.statements[1]), (std::vector<std::string>{"b", "a"}));
    // A bare procedure name with no argument list still gets empty parentheses.
    EXPECT_EQ(translate("BEGIN p; END;", Target::SQLite).statements.at(0).sql, "SELECT  p()");
}

// On SQLite the role name and the password both travel as literal binds, so the password is never
// in the SQL text. On PostgreSQL the role name is quoted and lower-cased, and no bind is made at
// all.
TEST(Translator, SetRolePasswordIsBoundAndNeverShown) {
    const std::string password = "s3cr3tPw";
    Translation t = translate("SET ROLE KORVA_USER IDENTIFIED BY " + password, Target::SQLite);
    ASSERT_EQ(t.statements.size(), 1u);
    const Statement& s = t.statements[0];
    EXPECT_EQ(s.kind, Statement::Kind::Session);
    EXPECT_EQ(s.sql, "SELECT korva_set_role(?1, ?2)");
    ASSERT_EQ(s.binds.size(), 2u);
    EXPECT_EQ(s.binds[0].literal, std::optional<std::string>("KORVA_USER"));
    EXPECT_EQ(s.binds[1].literal, std::optional<std::string>(password));

    Translation pg = translate("SET ROLE KORVA_USER IDENTIFIED BY " + password, Target::PostgreSQL);
    EXPECT_EQ(pg.statements.at(0).sql, "SET ROLE \"korva_user\"");
    EXPECT_TRUE(pg.statements.at(0).binds.empty());

    // The role name is a literal bind, so its parameter name is empty, while a named password
    // keeps its own name.
    EXPECT_EQ(names(translate("SET ROLE r IDENTIFIED BY :senha", Target::SQLite).statements.at(0)),
              (std::vector<std::string>{"", "senha"}));

    // Each malformed form must be refused, and the refusal's message must not contain the
    // password. The forms are: another statement kind, SET ROLE inside a block, SET ROLE after
    // another statement, an unclosed quote, trailing text, and an unclosed comment.
    for (const std::string& bad :
         {"ALTER USER u IDENTIFIED BY " + password, "BEGIN SET ROLE r IDENTIFIED BY " + password + "; END;",
          "SELECT 1 FROM dual; SET ROLE r IDENTIFIED BY " + password, "SET ROLE KORVA_USER IDENTIFIED BY \"" + password,
          "SET ROLE KORVA_USER IDENTIFIED BY " + password + " extra",
          "SET ROLE KORVA_USER IDENTIFIED BY '" + password + "' /* x"}) {
        try {
            translate(bad, Target::SQLite);
            // Reached only if translate returns normally; when it throws, the catch below does the
            // checking instead.
            ADD_FAILURE() << "accepted a malformed SET ROLE";
        } catch (const TranslationError& e) {
            EXPECT_EQ(std::string(e.what()).find(password), std::string::npos) << e.what();
        }
    }
}

// A plain database's empty catalog brings no routine names of any database:
// USER and SYSDATE are the engine's own functions, SET ROLE has nothing to
// call on SQLite and no inserted value is converted; another catalog's names
// are used as given.
TEST(Translator, RoutineNamesComeFromTheCatalogOnly) {
    // A default-constructed catalog supplies no routine names, so the expected texts fall back to
    // the engine's own functions and leave inserted values unconverted.
    const Catalog plain;
    Catalog other;
    // `other` names its own schema, session-private table, role function and insert conversion.
    // The expected texts show these used exactly as given: app.pick_list becomes
    // pg_temp.pick_list, and AMOUNT is wrapped in app.to_number.
    other.schemas = {"app"};
    other.sessionPrivateTables = {"app.pick_list"};
    other.setRoleFunction = "app_set_role";
    other.insertConversions = {{"app.pick_list.amount", "app.to_number"}};
    // Rows hold the catalog by reference. `plain` and `other` are declared earlier in this scope,
    // so they outlive the loop that reads them.
    const struct {
        const char* input;
        Target target;
        const Catalog& catalog;
        const char* expected;
    } cases[] = {
        {"select user, sysdate from dual", Target::SQLite, plain, "select oracle_user(), oracle_sysdate()"},
        {"select user, sysdate from dual", Target::PostgreSQL, plain, "select upper(session_user), LOCALTIMESTAMP(0)"},
        {"INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)", Target::PostgreSQL, plain,
         "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES ($1, $2)"},
        {"INSERT INTO APP.PICK_LIST (CHAVE, NUMERO, AMOUNT) VALUES (:C, :N, :A)", Target::PostgreSQL, other,
         "INSERT INTO pg_temp.pick_list (CHAVE, NUMERO, AMOUNT) VALUES ($1, $2, app.to_number(($3)::text))"},
        {"SET ROLE r IDENTIFIED BY :senha", Target::SQLite, other, "SELECT app_set_role(?1, ?2)"},
        {"SET ROLE r", Target::SQLite, other, "SELECT app_set_role(?1, NULL)"},
        {"SET ROLE r IDENTIFIED BY :senha", Target::PostgreSQL, plain, "SET ROLE \"r\""},
    };
    for (const auto& c : cases) {
        // The three-argument translate takes the catalog explicitly, unlike the calls elsewhere
        // that pass only a text and a target.
        Translation t = dialect::translate(c.input, c.target, c.catalog);
        ASSERT_EQ(t.statements.size(), 1u) << c.input;
        EXPECT_EQ(t.statements[0].sql, c.expected) << c.input;
    }
    try {
        // SQLite with the plain catalog has no role function to call, so SET ROLE is refused. The
        // message must still leave out the password.
        dialect::translate("SET ROLE r IDENTIFIED BY s3cr3tPw", Target::SQLite, plain);
        ADD_FAILURE() << "SET ROLE translated for a database without roles";
    } catch (const TranslationError& e) {
        EXPECT_EQ(e.code(), "E_UNSUPPORTED_STATEMENT");
        EXPECT_EQ(std::string(e.what()).find("s3cr3tPw"), std::string::npos) << e.what();
    }
}

// A table the client keeps: every read binds its columns as arrays (once per
// statement, however often it is read), a change says what to apply, and a
// form the client could not apply is refused before anything runs.
TEST(Translator, TablesTheClientKeepsBindTheirRowsAndDescribeTheirChanges) {
    // The query reads the filter-list table twice, through the subquery, yet the statement has
    // only five binds. Four array binds, one per column, are shared by both reads, and the fifth
    // is :K.
    const Translation read = translate("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = :K AND NUMERO IN "
                                       "(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2)",
                                       Target::PostgreSQL);
    const Statement& r = read.statements.at(0);
    ASSERT_EQ(r.binds.size(), 5u);
    EXPECT_FALSE(r.change);
    // The array binds come first, in column order, each pointing at the table and its column
    // index.
    for (std::size_t c = 0; c < 4; ++c) {
        ASSERT_TRUE(r.binds[c].rows);
        EXPECT_EQ(r.binds[c].rows->table, "korva.clausula_in");
        EXPECT_EQ(r.binds[c].rows->column, c);
    }
    // The parameter written :K is reported lower-cased as "k".
    EXPECT_EQ(r.binds[4].parameter, "k");

    using Operation = ClientChange::Operation;
    const struct {
        const char* input;
        Operation operation;
        const char* table;
        // columns holds the indices of the columns a change sets, in the table's column order. For
        // clausula_in, (CHAVE, DATA) gives {0, 2}, the order being chave, numero, data, caracter
        // as the unnest texts show. For korva_session, c_value gives {2}. A delete sets no
        // columns.
        std::vector<std::size_t> columns;
    } changes[] = {
        {"INSERT INTO KORVA.CLAUSULA_IN (CHAVE, DATA) VALUES (:C, :D)", Operation::Insert, "korva.clausula_in", {0, 2}},
        {"insert into korva.korva_session values ('n', 1, 'v'), ('m', 2, null)",
         Operation::Insert,
         "korva.korva_session",
         {0, 1, 2}},
        {"DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C", Operation::Delete, "korva.clausula_in", {}},
        {"UPDATE korva.korva_session SET c_value = 'x' WHERE name = :n", Operation::Update, "korva.korva_session", {2}},
    };
    for (const auto& c : changes) {
        const Statement st = translate(c.input, Target::PostgreSQL).statements.at(0);
        ASSERT_TRUE(st.change) << c.input;
        EXPECT_EQ(st.change->operation, c.operation) << c.input;
        EXPECT_EQ(st.change->table, c.table) << c.input;
        EXPECT_EQ(st.change->columns, c.columns) << c.input;
        // rfind from position 0 tests that the text starts with SELECT, since the server only
        // computes the change and the client applies it.
        EXPECT_EQ(st.sql.rfind("SELECT", 0), 0u) << st.sql;
        // The embedded engine keeps them in its own temporary tables.
        EXPECT_FALSE(translate(c.input, Target::SQLite).statements.at(0).change) << c.input;
    }

    // These are forms whose change the client could not apply from the SELECT's result: an INSERT
    // from a query, a value count that does not match the column list, RETURNING, and a
    // multi-column SET from a subquery.
    for (const char* refused : {
             "INSERT INTO KORVA.CLAUSULA_IN (CHAVE) SELECT 1 FROM dual",
             "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1)",
             "INSERT INTO KORVA.CLAUSULA_IN (CHAVE) VALUES (1) RETURNING CHAVE",
             "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1 RETURNING NUMERO",
             "UPDATE KORVA.CLAUSULA_IN SET (CHAVE, NUMERO) = (SELECT 1, 2 FROM dual)",
         })
        EXPECT_EQ(errorCode(refused, Target::PostgreSQL), "E_UNSUPPORTED_STATEMENT") << refused;
    // A column the table does not have gets its own code rather than the unsupported-statement
    // one.
    EXPECT_EQ(errorCode("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, VALOR) VALUES (1, 2)", Target::PostgreSQL),
              "E_UNKNOWN_COLUMN");
}

TEST(Translator, RefusesWhatWouldChangeTheResult) {
    // Each row is checked on SQLite, the default target of errorCode.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT 1 FROM dual; DELETE t", "E_MULTIPLE_STATEMENTS"},
        {"SELECT x FROM t WHERE y = ?", "E_LEX_UNSUPPORTED"},
        {"SELECT x FROM t WHERE y = @p", "E_LEX_UNSUPPORTED"},
        {"SELECT b.x(+) FROM a, b WHERE a.x = b.x", "E_MARK_OUTSIDE_WHERE"},
        {"SELECT 1 FROM a, b WHERE a.x = b.x(+) AND b.k(+) = k2", "E_UNQUALIFIED_COLUMN"},
        {"SELECT 1 FROM a, b WHERE a.x = b.x(+) AND b.y(+) = b.z", "E_MARK_PARTIAL"},
        {"SELECT (SELECT 1 FROM c WHERE c.x = a.x(+)) FROM a", "E_MARK_ON_OUTER_REFERENCE"},
        {"SELECT 1 FROM a x, b x WHERE a.k = x.k(+)", "E_AMBIGUOUS_FROM"},
        {"SELECT nvl(a.x, 0)(+) FROM a", "E_MARK_NOT_ON_COLUMN"},
        {"(+)", "E_MARK_NOT_ON_COLUMN"},
        {"SELECT (1 FROM a", "E_SYNTAX"},
        {"BEGIN BEGIN KORVA.SET_NLS_PARAMETERS; END; END;", "E_UNSUPPORTED_PLSQL"},
        {"BEGIN x := 1; END;", "E_UNSUPPORTED_PLSQL"},
        {"DECLARE v number; BEGIN NULL; END;", "E_UNSUPPORTED_PLSQL"},
        {"BEGIN p", "E_UNSUPPORTED_PLSQL"},
        {"SELECT 1 FROM t /* open", "E_LEX_UNTERMINATED"},
        {"SELECT \"a FROM t", "E_LEX_UNTERMINATED"},
        {"   -- only a comment\n", "E_EMPTY_STATEMENT"},
    };
    for (const auto& [sql, code] : cases) EXPECT_EQ(errorCode(sql), code) << sql;
    // On PostgreSQL the block's call name is joined from its dotted parts, and this one ends up
    // too long for the target.
    EXPECT_EQ(
        errorCode("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABILIZACAO_DETALHADA.ZERA_INCONSISTENCIA_COMPLETA; END;",
                  Target::PostgreSQL),
        "E_NAME_TOO_LONG");
}

TEST(Translator, ErrorsSayWhereAndStatementsOutsideTheSubsetPassThrough) {
    try {
        // The (+) join cannot be rewritten across an OR. The offset is zero-based in bytes: "OR"
        // starts at 41 in this text, and the message quotes the text around it.
        translate("SELECT a.id FROM a, b WHERE a.x = b.x(+) OR a.y = 1", Target::SQLite);
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_EQ(e.offset(), 41u);
        EXPECT_NE(std::string(e.what()).find("OR a.y"), std::string::npos) << e.what();
    }
    try {
        // The text contains the letters "role" inside korva.controle. The message must still quote
        // it, because only the word ROLE suppresses the quoted text.
        translate("SELECT 'x FROM korva.controle", Target::SQLite);
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_NE(std::string(e.what()).find("korva.controle"), std::string::npos)
            << "only the word ROLE hides the text";
    }
    // A statement kind outside the subset is passed through, but its parameters are still
    // numbered. The :x inside the comment is left alone, while :D becomes ?1.
    Translation t = translate("CREATE INDEX i ON t (c) /* :x */ WHERE d = :D", Target::SQLite);
    EXPECT_EQ(t.statements.at(0).sql, "CREATE INDEX i ON t (c) /* :x */ WHERE d = ?1");
    EXPECT_EQ(translate("SELECT decode(x, 1, 'a') FROM t", Target::SQLite).statements.at(0).sql,
              "SELECT decode(x, 1, 'a') FROM t");
}

// What a translation gives, as one text: the statements and warnings, or the
// refusal's message (which names its code and offset).
std::string outcome(const std::string& sql, Target target) {
    // Gives one comparable string per input: the statements in brackets followed by any warnings,
    // or the refusal's message, which starts with the code and offset. Other exception types
    // propagate to the test.
    try {
        const Translation t = translate(sql, target);
        std::string text = "translated:";
        for (const Statement& s : t.statements) text += " [" + s.sql + "]";
        for (const std::string& w : t.warnings) text += " warning: " + w;
        return text;
    } catch (const TranslationError& e) { return e.what(); }
}

// Broken and truncated input ends in a translation or in a refusal that says
// where and why, the same on both targets unless the row says otherwise;
// nothing crashes, loops or throws another kind of error.
TEST(Translator, BadInputEndsInTheExpectedTranslationOrRefusal) {
    // 5000 nested parentheses in one expression still translate, so deep expressions alone are not
    // refused.
    const std::string deepExpression = std::string(5000, '(') + "1" + std::string(5000, ')');
    std::string deepQuery;
    // 400 nested queries are refused. Each "SELECT * FROM (" is 15 bytes, so offset 3000 = 200 ×
    // 15 points at the 201st nested SELECT.
    for (int i = 0; i < 400; ++i) deepQuery += "SELECT * FROM (";
    deepQuery += "SELECT 1 FROM dual" + std::string(400, ')');
    // The length argument keeps the embedded NUL byte. "SELECT " is 7 bytes, the NUL 1 and " FROM
    // t" 7, for 15 in all, whereas the literal alone would end at the NUL. The text must pass
    // through unchanged, NUL included.
    const std::string nul("SELECT \0 FROM t", 15);
    const struct {
        std::string input;
        std::string expected;
        // Left empty, the row expects PostgreSQL to match SQLite; the loop below substitutes this
        // text only when it is set.
        std::string onServer = {}; // where PostgreSQL's differs
    } cases[] = {
        {"'", "E_LEX_UNTERMINATED at offset 0: string literal is not closed (near \"'\")"},
        {"\"", "E_LEX_UNTERMINATED at offset 0: quoted identifier is not closed (near \"\"\")"},
        {"/*", "E_LEX_UNTERMINATED at offset 0: comment is not closed (near \"/*\")"},
        {"--", "E_EMPTY_STATEMENT at offset 0: the statement is empty (near \"--\")"},
        {"(+)", "E_MARK_NOT_ON_COLUMN at offset 0: (+) must follow a column reference (near \"(+)\")"},
        {"a(+)", "translated: [a(+)]"},
        {"SELECT", "translated: [SELECT]"},
        {"SELECT FROM WHERE", "translated: [SELECT FROM WHERE]"},
        {"SELECT * FROM a, b WHERE a.x(+)",
         "translated: [SELECT * FROM a, b WHERE a.x] warning: W_MARK_IGNORED: (+) on a joins it to no other table; "
         "it is an inner join, as in Oracle"},
        {"SELECT * FROM a WHERE (a.x = b.x(+) OR 1 = 1)",
         "E_MARK_ON_OUTER_REFERENCE at offset 29: (+) on a column that is not of a table of this query block "
         "(near \"...FROM a WHERE (a.x = b.x(+) OR 1 = 1)\")"},
        {"BEGIN", "E_UNSUPPORTED_PLSQL at offset 0: the block does not end with END (near \"BEGIN\")"},
        {"BEGIN END", "translated:"},
        {"END;", "translated: [END]"},
        {"BEGIN ; END;", "translated:"},
        {"SELECT a || FROM t", "E_SYNTAX at offset 9: '||' without a right operand (near \"SELECT a || FROM t\")"},
        {"SELECT || b FROM t", "E_SYNTAX at offset 7: '||' without a left operand (near \"SELECT || b FROM t\")"},
        {"SELECT CASE WHEN a || b END FROM t",
         "translated: [SELECT CASE WHEN NULLIF(COALESCE(a, '') || COALESCE(b, ''), '') END FROM t]",
         "translated: [SELECT CASE WHEN NULLIF(CONCAT(a, b), '') END FROM t]"},
        {":", "translated: [:]"},
        {"::", "translated: [:]"},
        {":=", "translated: [:=]"},
        {"SET ROLE", "E_UNSUPPORTED_STATEMENT at offset 8: SET ROLE needs one role name"},
        {"SET ROLE ;", "E_UNSUPPORTED_STATEMENT at offset 9: SET ROLE needs one role name"},
        {"DELETE", "translated: [DELETE FROM]"},
        {"DELETE FROM", "translated: [DELETE FROM]"},
        {"INSERT INTO t SELECT", "translated: [INSERT INTO t SELECT]"},
        {"SELECT 1 FROM a WHERE", "translated: [SELECT 1 FROM a WHERE]"},
        {"SELECT 1 FROM a, (SELECT 1 FROM b WHERE b.x = c.x(+)) c WHERE",
         "E_MARK_ON_OUTER_REFERENCE at offset 46: (+) on a column that is not of a table of this query block "
         "(near \"... FROM b WHERE b.x = c.x(+)) c WHERE\")"},
        {"SELECT x FROM t ORDER BY", "translated: [SELECT x FROM t ORDER BY]"},
        {"SELECT 1 UNION", "translated: [SELECT 1 UNION]"},
        {"((((", "E_SYNTAX at offset 0: parentheses are not balanced (near \"((((\")"},
        {"))))", "translated: [))))]"},
        {"SELECT " + deepExpression + " FROM dual", "translated: [SELECT " + deepExpression + "]"},
        {deepQuery, "E_TOO_DEEP at offset 3000: the statement nests too deeply "
                    "(near \"...ROM (SELECT * FROM (SELECT * FROM (SELECT * FROM (...\")"},
        {nul, "translated: [" + nul + "]"},
    };
    for (const auto& c : cases) {
        // Only the first 60 characters go into the trace, so the 10,000-character and nested
        // inputs do not flood the output.
        SCOPED_TRACE(c.input.substr(0, 60));
        EXPECT_EQ(outcome(c.input, Target::SQLite), c.expected);
        EXPECT_EQ(outcome(c.input, Target::PostgreSQL), c.onServer.empty() ? c.expected : c.onServer);
    }
}

TEST(TranslationCache, KeepsTheMostRecentTranslationsPerTextAndTargetUpToItsCapacity) {
    // Capacity 3, keyed by text and target together.
    TranslationCache cache(schema::hostCatalog(), 3);
    const auto first = cache.get("select user from dual", Target::SQLite);
    const auto again = cache.get(std::string("select user from dual"), Target::SQLite);
    const auto other = cache.get("select user from dual", Target::PostgreSQL);
    // The same text and target return the same translation, whether the text is given as a literal
    // or as a std::string. Another target gets its own translation.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    // 100 new texts overflow a capacity of 3. After the loop the cache holds only three entries,
    // and the first text is no longer among them.
    for (int i = 0; i < 100; ++i) cache.get("select " + std::to_string(i) + " from dual", Target::SQLite);
    EXPECT_EQ(cache.size(), 3u) << "bounded";
    // The handle returned earlier still reads correctly after its entry has been dropped from the
    // cache.
    EXPECT_EQ(first->statements.at(0).sql, "select oracle_user()") << "a translation held stays valid";
    EXPECT_NE(cache.get("select user from dual", Target::SQLite).get(), first.get()) << "dropped, then made again";
    // Used again, an entry is kept over older ones.
    cache.get("select 98 from dual", Target::SQLite);
    const auto recent = cache.get("select 99 from dual", Target::SQLite);
    cache.get("select 98 from dual", Target::SQLite);
    cache.get("select 1000 from dual", Target::SQLite);
    EXPECT_EQ(cache.get("select 99 from dual", Target::SQLite).get(), recent.get());
    // A refused text throws from get rather than returning a result.
    EXPECT_THROW(cache.get("select 'x from dual", Target::SQLite), TranslationError);
}

TEST(TranslationCache, NeverKeepsATextThatMayHoldAPassword) {
    // Built with the default capacity.
    TranslationCache cache(schema::hostCatalog());
    const std::string setRole = "SET ROLE korva_user IDENTIFIED BY \"segredo\"";
    const auto once = cache.get(setRole, Target::SQLite);
    // Even with the password written as a quoted literal, the text is not stored. The next get
    // therefore translates afresh, and the password is absent from the SQL.
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_NE(cache.get(setRole, Target::SQLite).get(), once.get());
    EXPECT_EQ(once->statements.at(0).sql.find("segredo"), std::string::npos);
}

TEST(TranslationCache, GivesEveryThreadTheSameTranslation) {
    // Four threads share one cache of capacity 8 while cycling through 16 texts, so entries are
    // evicted while other threads are reading them.
    TranslationCache cache(schema::hostCatalog(), 8);
    std::vector<std::thread> threads;
    threads.reserve(4);
    // Atomic because all four threads may increment it at once; each thread counts a result whose
    // text is not the expected "select N", with dual removed.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const std::string sql = "select " + std::to_string(i % 16) + " from dual";
                if (cache.get(sql, Target::SQLite)->statements.at(0).sql != "select " + std::to_string(i % 16)) ++wrong;
            }
        });
    // All threads are joined before the counter and size are read, so every get has finished.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.size(), 8u);
}

// Equivalent texts: a statement met in any spacing, case or comments runs as
// its registered shape, on the targets it was registered for, and as written
// while an AsWritten lives.
TEST(StatementShapes, AStatementRunsAsItsEquivalentOnTheTargetsRegistered) {
    // The registry is process-wide, so a shape added here stays registered for the rest of the
    // run, alongside the one the next test adds.
    StatementShapes& shapes = StatementShapes::instance();
    shapes.add(Target::SQLite, "select count(*) from korva.empresa where codigo_empresa = :c",
               "select count(1) from korva.empresa where :c = codigo_empresa", {});
    TranslationCache cache(schema::hostCatalog());
    const std::string shaped = "select count(1) from korva.empresa where ?1 = codigo_empresa";
    // Spacing, line ends, case and comments still match the shape. An extra condition or a
    // different parameter name does not.
    const std::pair<const char*, bool> cases[] = {
        {"select count(*) from korva.empresa where codigo_empresa = :c", true},
        {"SELECT COUNT(*)\r\n  FROM Korva.Empresa /* note */ WHERE codigo_empresa=:C -- end", true},
        {"select count(*) from korva.empresa where codigo_empresa = :c and 1 = 1", false},
        {"select count(*) from korva.empresa where codigo_empresa = :d", false},
    };
    for (const auto& [sql, asShape] : cases)
        EXPECT_EQ(cache.get(sql, Target::SQLite)->statements.at(0).sql == shaped, asShape) << sql;
    // The shape was registered only for SQLite, so PostgreSQL gets the plain translation with $1.
    EXPECT_EQ(cache.get(cases[0].first, Target::PostgreSQL)->statements.at(0).sql,
              "select count(*) from korva.empresa where codigo_empresa = $1")
        << "registered for the embedded engine only";
    {
        // While this object lives, the same cache returns the statement as written. Once the block
        // ends, the shape applies again.
        const StatementShapes::AsWritten asWritten;
        EXPECT_EQ(cache.get(cases[0].first, Target::SQLite)->statements.at(0).sql,
                  "select count(*) from korva.empresa where codigo_empresa = ?1");
    }
    EXPECT_EQ(cache.get(cases[0].first, Target::SQLite)->statements.at(0).sql, shaped);
    // An equivalent that uses a parameter the original lacks is refused at registration.
    EXPECT_THROW(shapes.add(Target::SQLite, "select :a from dual", "select :b from dual", {}), TranslationError)
        << "an equivalent binds the statement's parameters";
}

// One cache serves connections to different databases: an equivalent that
// rests on keys runs for the connection that says they hold, and the
// statement as written for one that says they do not, or that cannot say.
TEST(StatementShapes, AnEquivalentThatRestsOnKeysRunsWhereTheConnectionSaysTheyHold) {
    // The equivalent is declared to rest on codigo_empresa being unique in korva.empresa.
    const UniqueKeys keys = {{"korva", "empresa", {"codigo_empresa"}, false}};
    StatementShapes::instance().add(Target::PostgreSQL,
                                    "select razao_social from korva.empresa where codigo_empresa = :c",
                                    "select min(razao_social) from korva.empresa where codigo_empresa = :c", keys);
    TranslationCache cache(schema::hostCatalog());
    const std::string statement = "select razao_social from korva.empresa where codigo_empresa = :c";
    const std::string shaped = "select min(razao_social) from korva.empresa where codigo_empresa = $1";
    std::vector<UniqueKeys> asked;
    // answer builds one callback per call. It records the keys it was asked about and replies with
    // the fixed hold; `asked` is captured by reference, so all callbacks append to the same
    // vector.
    const auto answer = [&](bool hold) {
        return [&asked, hold](const UniqueKeys& restsOn) {
            asked.push_back(restsOn);
            return hold;
        };
    };
    // Each round asks once with true and once with false; the third get has no callback and gets
    // the statement as written. Two rounds give four questions, which shows the reply is sought on
    // every get and not remembered with the cached entry.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.get(statement, Target::PostgreSQL, answer(true))->statements.at(0).sql, shaped);
        EXPECT_NE(cache.get(statement, Target::PostgreSQL, answer(false))->statements.at(0).sql, shaped);
        EXPECT_NE(cache.get(statement, Target::PostgreSQL)->statements.at(0).sql, shaped) << "nobody to ask";
    }
    EXPECT_EQ(asked, std::vector<UniqueKeys>(4, keys)) << "asked each time, with the equivalent's keys";
    // A statement with no registered equivalent never calls the callback, so the count stays at
    // four.
    cache.get("select 1 from dual", Target::PostgreSQL, answer(true));
    EXPECT_EQ(asked.size(), 4u) << "a statement without an equivalent asks nothing";
}

} // namespace
} // namespace korva::dialect::test
