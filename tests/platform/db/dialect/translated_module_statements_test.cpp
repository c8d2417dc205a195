// The module's own statements translate and run on SQLite with the results
// the windows and routines expect, over the host's tables as the schema makes
// them and stand-ins for the host's routines that record their calls.
#include "module_statements.h"
#include "sqlite_fixture.h"

#include "schema/sqlite/host_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::dialect::test {
namespace {

// Rows in the host's own tables, made by the schema in a fresh database per
// test; the session's parameter rows and filter list are the connection's.
const char* const hostRows = R"(
INSERT INTO temp.korva_session VALUES ('*BDE*ROWSET SIZE', 1, '50'), ('*BDE*LANGUAGE', 2, '3'), ('X*BDE*Y', 3, 'n');
INSERT INTO korva_fis.empresa VALUES (1, 'ACME', X'424D'), (2, 'Beta', NULL), (3, 'Zeta', NULL);
INSERT INTO korva_fis.inconsistencia_contabilizacao
    (codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    VALUES (1, '2024-01-02 00:00:00', 7, 'NF', 'D1', 'sem conta', 'KORVA');
INSERT INTO korva_ven.produto VALUES (1, 501, 'Carcaca'), (2, 502, 'Miudos');
INSERT INTO korva_ven.entidade (id_entidade, nome, codigo_entidade)
    VALUES (10, 'Frigo Alfa', 10), (11, 'Beta Ltda', 11), (12, 'Joao', 12);
INSERT INTO korva_pec.pecuarista VALUES (1, 12);
INSERT INTO korva_mat.fornecedor VALUES (10, 55, NULL);
INSERT INTO korva_ven.recepcao_produto (id_recepcao_produto, id_entidade, data_recepcao, codigo_empresa,
    tipo_certificado, certificado_sanitario, utiliza_rastreabilidade_abate, id_pecuarista, numero_nota_entrada,
    tipo_rastreabilidade) VALUES
    (100, 10, '2024-01-10 00:00:00', 1, 'NF', 'C1', 1, 1, 41, 1),
    (101, 11, '2024-01-11 00:00:00', 1, 'GT', 'C2', 1, NULL, NULL, 0),
    (102, 10, '2024-01-12 00:00:00', 1, 'NF', 'C3', 0, NULL, NULL, 0);
INSERT INTO korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto)
    VALUES (1000, 100), (1001, 101), (1002, 102);
INSERT INTO korva_pcp.recepcao_item_rastreado VALUES
    (200, 100, NULL, NULL, NULL, '2024-01-09 00:00:00', 0),
    (201, 101, 77, 'DCPOA', 'D9', NULL, NULL),
    (202, 102, NULL, NULL, NULL, NULL, 0);
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso, id_rastreio_origem,
    id_item_recepcao_produto, id_item_lote_devolucao, expedido, id_requisicao_produto_item, data_movimentacao_saida,
    data_etiqueta, data_impressa) VALUES
    (1, 1, 1, 10, 200, 1000, NULL, 0, NULL, NULL, NULL, '2024-01-10 00:00:00'),
    (2, 1, 2, 5, 200, 1000, NULL, 1, NULL, '2024-01-15 00:00:00', NULL, '2024-01-10 00:00:00'),
    (3, 1, 3, 4, 200, NULL, NULL, 0, NULL, NULL, '2024-01-12 00:00:00', NULL),
    (4, 1, 4, 7, 201, 1001, NULL, 0, NULL, NULL, NULL, '2024-01-11 00:00:00'),
    (5, 1, 5, 9, 202, 1002, NULL, 0, NULL, NULL, NULL, '2024-01-12 00:00:00');
)";

// A fresh, empty host database as the schema makes it, and the fixture's
// connection to it holding the rows above.
class HostDatabase {
protected:
    // dir_ is declared before db, so it exists when made() runs in db's initializer. The rows are
    // inserted only after the schema has built the empty database.
    HostDatabase() : db(made(dir_)) { db.exec(hostRows); }

private:
    static QString made(const QTemporaryDir& dir) {
        QString path = dir.filePath(QStringLiteral("host"));
        // Builds the host database at that path; the fixture's second constructor then attaches
        // its schemas.
        schema::createEmptyDatabase(path, {});
        return path;
    }

    QTemporaryDir dir_; // made before the connection, removed after it

protected:
    SqliteFixture db;
};

// Line breaks are CR LF, matching how the module's texts join their lines.
const std::string crlf = "\r\n";

// One parameterized case. The name becomes the test's suffix, values are keyed by the bound
// parameter names, and rows hold each cell as text with NULL shown as "NULL".
struct ModuleStatement {
    const char* name;
    std::string oracle;
    Values values;
    Rows rows;
};

// Makes gtest print only the case's name when a case fails.
void PrintTo(const ModuleStatement& s, std::ostream* os) { *os << s.name; }

// Builds the text a search window sends: the statement inside a subquery, a marker comment, an
// optional WHERE condition, a second marker, and an optional ORDER BY on a quoted column title.
// With both condition and order empty, only the two marker comments follow the subquery.
std::string searchWrapper(const std::string& sql, const std::string& condition, const std::string& order) {
    std::string text = "SELECT * FROM (" + crlf + sql + crlf + ")" + crlf + "/* Clausula WHERE */" + crlf;
    if (!condition.empty()) text += "WHERE " + condition + " " + crlf;
    text += "/* Clausula ORDER BY */" + crlf;
    if (!order.empty()) text += "ORDER BY \"" + order + "\"" + crlf;
    return text;
}

// Values are keyed as the translator names its binds: :WordSearch is looked up as "wordsearch" and
// :1 as "1". The session query keeps the two rows whose name starts with *BDE*, and n_value reads
// "1.0" because it comes back as a real. The company selector leaves out company 2, which the
// permission routine refuses. The receiving-order search expects ids 102, 101, 100. Order 101 has
// no supplier row, so its concatenation gives " - ". The active-flag case places its extra
// condition after the ORDER BY marker.
const ModuleStatement statements[] = {
    {"SessionParameters",
     "select * from korva.korva_session where name like '*BDE*%' order by n_value",
     {},
     {{"*BDE*ROWSET SIZE", "1.0", "50"}, {"*BDE*LANGUAGE", "2.0", "3"}}},
    {"CompanyName",
     "select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
     {{"empresa", "1"}},
     {{"ACME"}}},
    {"CompanyLogo",
     "SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA" + crlf + " WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA",
     {},
     {{"BM"}}},
    {"DatabaseUser", "select user \"USER\" from dual", {}, {{"KORVA"}}},
    {"DefaultCompany", "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual", {}, {{"1"}}},
    {"ServerClock", "SELECT SYSDATE \"Data\" FROM DUAL", {}, {{"2024-01-20 10:30:00"}}},
    {"ErrorMessage",
     "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
     {{"1", "CTB_ONLINE x"}},
     {{"Erro CTB_ONLINE x"}}},
    {"Inconsistencies",
     "select i.*," + crlf + "       substr(i.descricao_erro, 1, 250) descricao" + crlf +
         "  from korva_fis.inconsistencia_contabilizacao i" + crlf + "order by i.data," + crlf + "         i.especie" +
         crlf + " ",
     {},
     {{"1", "2024-01-02 00:00:00", "7", "NF", "D1", "sem conta", "KORVA", "sem conta"}}},
    {"CompanySelector", companyStatement, {}, {{"1", "( 01) ACME"}, {"3", "( 03) Zeta"}}},
    {"ProductPickerSearch",
     searchWrapper(productPicker, "Upper(\"Descrição\") LIKE '%CAR%'", "Código"),
     {},
     {{"501", "Carcaca"}}},
    {"ReceivingOrderSearch",
     searchWrapper(receivingOrderSearch, "", ""),
     {},
     {{"102", "10", "Frigo Alfa", "2024-01-12 00:00:00", "NULL", "NULL", "NULL", "SIF - 55", "NF - C3"},
      {"101", "11", "Beta Ltda", "2024-01-11 00:00:00", "NULL", "NULL", "NULL", " - ", "GT - C2"},
      {"100", "10", "Frigo Alfa", "2024-01-10 00:00:00", "41", "12", "Joao", "SIF - 55", "NF - C1"}}},
    {"ReceivingOrderSearchWithWord",
     searchWrapper(receivingOrderSearch, "Upper(\"Razão Social\") LIKE '%BETA%'", ""),
     {},
     {{"101", "11", "Beta Ltda", "2024-01-11 00:00:00", "NULL", "NULL", "NULL", " - ", "GT - C2"}}},
    {"ReceivingOrderCheck",
     receivingOrderCheck,
     {{"codigo_empresa", "1"}, {"id_recepcao_produto", "100"}},
     {{"Frigo Alfa", "12", "12 - Joao", "Joao", "NF", "SIF", "55", "C1", "1", "1"}}},
    {"ReportSearchWithActiveFlag",
     "SELECT T.*  FROM (" + crlf + "select codigo_produto, descricao, 1 ativo from korva_ven.produto" + crlf + ") T " +
         crlf + "/* Clausula WHERE */" + crlf + "WHERE Upper(\"DESCRICAO\") LIKE '%CAR%' " + crlf +
         "/* Clausula ORDER BY */" + crlf + " AND ATIVO = 1 " + crlf,
     {},
     {{"501", "Carcaca", "1"}}},
    {"WordSearchSortedByTitle",
     "select codigo_produto, descricao from korva_ven.produto where descricao like :WordSearch order by "
     "\"DESCRICAO\" DESC /* ORDER DESC */",
     {{"wordsearch", "%"}},
     {{"502", "Miudos"}, {"501", "Carcaca"}}},
};

// gtest builds a new fixture for each parameter, so every case starts from an untouched host
// database.
class ModuleStatements : public ::testing::TestWithParam<ModuleStatement>, protected HostDatabase {};

TEST_P(ModuleStatements, TranslateAndReturnTheExpectedRows) {
    const ModuleStatement& s = GetParam();
    // Compares every row and cell, including row order.
    EXPECT_EQ(db.translateAndRun(s.oracle, s.values), s.rows);
}

INSTANTIATE_TEST_SUITE_P(Dialect, ModuleStatements, ::testing::ValuesIn(statements),
                         [](const ::testing::TestParamInfo<ModuleStatement>& info) {
                             // gtest requires these names to be unique and made only of letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

class ModuleWrites : public ::testing::Test, protected HostDatabase {
protected:
    // Despite its name, this returns whatever rows the query gives; the tests pass it count(*)
    // queries.
    Rows count(const std::string& oracle) { return db.translateAndRun(oracle); }
};

TEST_F(ModuleWrites, SessionParameterRowsAreConsumed) {
    // Oracle's DELETE without FROM must translate. Of the three session rows, two match '*BDE*%',
    // so one remains.
    db.translateAndRun("delete korva.korva_session where name like '*BDE*%'");
    EXPECT_EQ(count("select count(*) from korva.korva_session"), Rows{{"1"}});
}

TEST_F(ModuleWrites, ConnectBlocksCallTheHostRoutines) {
    db.translateAndRun("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    db.translateAndRun("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", "2"}});
    // The calls are checked in order, and set_empresa moved the current company from its initial
    // "1" to "2".
    EXPECT_EQ(db.calls(), (std::vector<std::string>{"set_nls_parameters", "set_empresa"}));
    EXPECT_EQ(db.currentCompany(), "2");
}

TEST_F(ModuleWrites, InconsistencyBlocksRecordAndClear) {
    Translation record =
        translate("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;", Target::SQLite);
    // A block with a single call does not need a transaction, while the two-statement block below
    // must run as one.
    EXPECT_FALSE(record.atomic);
    for (const Statement& s : record.statements) db.run(s);
    Translation clear = translate("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                  "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
                                  Target::SQLite);
    ASSERT_EQ(clear.statements.size(), 2u);
    EXPECT_TRUE(clear.atomic);
    EXPECT_EQ(clear.statements[0].kind, Statement::Kind::Call);
    EXPECT_EQ(clear.statements[1].kind, Statement::Kind::Dml);
    for (const Statement& s : clear.statements) db.run(s);
    EXPECT_EQ(db.calls(), (std::vector<std::string>{"grava_inconsistencia", "zera_inconsistencia"}));
    EXPECT_EQ(count("select count(*) from korva_fis.inconsistencia_contabilizacao"), Rows{{"0"}});
}

TEST_F(ModuleWrites, FilterListIsClearedAndFilledPerKind) {
    const std::string insertHead = "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , " + crlf;
    const std::string values = crlf + "VALUES ( :CHAVE , :DADOS )";
    // Each insert names the one column its kind fills, so the other two columns stay NULL. Key 1
    // gets a number and a date, and key 2 gets a text.
    db.translateAndRun(insertHead + "NUMERO ) " + values, {{"chave", "1"}, {"dados", "1234"}});
    db.translateAndRun(insertHead + "DATA )" + values, {{"chave", "1"}, {"dados", "2024-01-05"}});
    db.translateAndRun(insertHead + "CARACTER ) " + values, {{"chave", "2"}, {"dados", "abc"}});
    // Key 1's two rows order by NUMERO, so the row with 1234 comes before the row whose NUMERO is
    // NULL.
    EXPECT_EQ(count("SELECT NUMERO, DATA, CARACTER FROM KORVA.CLAUSULA_IN ORDER BY CHAVE, NUMERO"),
              (Rows{{"1234.0", "NULL", "NULL"}, {"NULL", "2024-01-05 00:00:00", "NULL"}, {"NULL", "NULL", "abc"}}))
        << "NULLs sort last, as in Oracle";
    // The delete binds :Chave under the lower-case key and removes both rows of key 1, leaving
    // only key 2's row.
    db.translateAndRun("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"chave", "1"}});
    EXPECT_EQ(count("SELECT count(*) FROM KORVA.CLAUSULA_IN"), Rows{{"1"}});
}

// The balance statement with its optional blocks, on the fixture above:
// receiving order 100 has 15 received, 5 shipped by the base date and 4
// produced; order 101 (no supplier row: outer join) has 7 received; order 102
// does not use slaughter traceability.
class BalanceStatement : public ::testing::Test, protected HostDatabase {
protected:
    // Each block's active line is replaced by its commented-out form, where ::NAME sits inside a
    // comment and binds nothing. The EXPECT_NE fails the test if the module's text no longer
    // contains a block's active line.
    static std::string switchedOff(std::string text) {
        const std::pair<const char*, const char*> blocks[] = {
            {"  /*TIPO_DOC(I)*/   AND nvl(ri.tipo , r.tipo_certificado )      = :TIPO_DOC /*TIPO_DOC(F)*/",
             "  /*TIPO_DOC(R)   AND nvl(ri.tipo , r.tipo_certificado )      = ::TIPO_DOC TIPO_DOC(R)*/"},
            {"  /*NUMERO_DOC(I)*/ AND nvl(ri.documento, r.certificado_sanitario ) = :NUMERO_DOC /*NUMERO_DOC(F)*/",
             "  /*NUMERO_DOC(R) AND nvl(ri.documento, r.certificado_sanitario ) = ::NUMERO_DOC NUMERO_DOC(R)*/"},
            {"  /*ORDEM_RECEBIMENTO(I)*/ AND r.id_recepcao_produto = :ORDEM_RECEBIMENTO /*ORDEM_RECEBIMENTO(F)*/",
             "  /*ORDEM_RECEBIMENTO(R) AND r.id_recepcao_produto = ::ORDEM_RECEBIMENTO ORDEM_RECEBIMENTO(R)*/"}};
        for (const auto& [on, off] : blocks) {
            std::size_t at = text.find(on);
            EXPECT_NE(at, std::string::npos);
            if (at != std::string::npos) text.replace(at, std::string(on).size(), off);
        }
        return text;
    }
    // Starts from the fully switched-off text and puts back only the active line of the named
    // block. The line's bounds are found from the CR LF before its marker (plus 2 to skip CR LF)
    // to the next CR LF, so each block must sit on a line of its own.
    static std::string onlyBlock(const char* keep) {
        std::string off = switchedOff(balanceStatement);
        std::string on = balanceStatement;
        // Take the one block's line from the switched-on text.
        const std::string marker = std::string("/*") + keep + "(I)*/";
        std::size_t lineStart = on.rfind("\r\n", on.find(marker)) + 2;
        std::size_t lineEnd = on.find("\r\n", lineStart);
        std::string line = on.substr(lineStart, lineEnd - lineStart);
        const std::string offMarker = std::string("/*") + keep + "(R)";
        std::size_t offStart = off.rfind("\r\n", off.find(offMarker)) + 2;
        std::size_t offEnd = off.find("\r\n", offStart);
        return off.replace(offStart, offEnd - offStart, line);
    }

    Values baseValues() const {
        // Days as the driver binds them: text in the schema's full form.
        return {{"data_base", "2024-01-20 00:00:00"},
                {"filtra_produtos", "0"},
                {"filtra_sif", "0"},
                {"data_inicial", "2024-01-01 00:00:00"},
                {"data_final", "2024-01-31 00:00:00"},
                {"codigo_empresa", "1"}};
    }
    Rows receivingOrders(const std::string& text, const Values& values) {
        Rows ids;
        // Column 3 holds the receiving-order id, so the checks compare only which orders come
        // back.
        for (const auto& row : db.translateAndRun(text, values)) ids.push_back({row.at(3)});
        return ids;
    }
};

TEST_F(BalanceStatement, BlocksOffGivesTheBalancePerTrackedItem) {
    Translation t = translate(switchedOff(balanceStatement), Target::SQLite);
    ASSERT_EQ(t.statements.size(), 1u);
    std::vector<std::string> names;
    for (const Bind& b : t.statements[0].binds) names.push_back(b.parameter);
    // The binds must follow the order the parameters are written in the statement.
    EXPECT_EQ(names, (std::vector<std::string>{"data_base", "filtra_produtos", "filtra_sif", "data_inicial",
                                               "data_final", "codigo_empresa"}));
    // For order 100 the balance is 15 received − 5 shipped − 4 produced = 6. Order 102 does not
    // appear at all.
    EXPECT_EQ(db.run(t.statements[0], baseValues()), (Rows{{"501", "Carcaca", "55", "100", "200", "NF", "C1",
                                                            "2024-01-09 00:00:00", "15.0", "5.0", "15.0", "4.0", "6.0"},
                                                           {"501", "Carcaca", "77", "101", "201", "DCPOA", "D9",
                                                            "2024-01-11 00:00:00", "7.0", "0", "7.0", "0", "7.0"}}));
}

// For order 100 the tracked item has no document type, so nvl falls back to the order's NF; order
// 101's tracked item carries DCPOA and document D9, so each block alone keeps exactly one order.
TEST_F(BalanceStatement, EachBlockSwitchedOnFiltersByItsParameter) {
    Values values = baseValues();
    values["tipo_doc"] = "NF";
    EXPECT_EQ(receivingOrders(onlyBlock("TIPO_DOC"), values), Rows{{"100"}});
    values.erase("tipo_doc");
    values["numero_doc"] = "D9";
    EXPECT_EQ(receivingOrders(onlyBlock("NUMERO_DOC"), values), Rows{{"101"}});
    values.erase("numero_doc");
    values["ordem_recebimento"] = "100"; // the order's number as the window types it
    EXPECT_EQ(receivingOrders(onlyBlock("ORDEM_RECEBIMENTO"), values), Rows{{"100"}});
    values["numero_doc"] = "D9";
    values["ordem_recebimento"] = "101";
    values["tipo_doc"] = "GT"; // all on: the tracked item's type DCPOA wins over the order's GT
    EXPECT_EQ(receivingOrders(balanceStatement, values), Rows{});
}

TEST_F(BalanceStatement, FilterListsRestrictProductsAndSif) {
    const std::string off = switchedOff(balanceStatement);
    Values values = baseValues();
    values["filtra_produtos"] = "1";
    // With the product filter on and nothing in the list, every order is filtered out.
    EXPECT_EQ(receivingOrders(off, values), Rows{}) << "filter on with an empty list";
    // Key 1 lists product 501 and key 2 lists SIF 77. Both orders are for product 501, but only
    // order 101 has SIF 77, so turning on the SIF filter drops order 100 (SIF 55).
    db.exec("INSERT INTO temp.clausula_in (chave, numero) VALUES (1, 501), (2, 77)");
    EXPECT_EQ(receivingOrders(off, values), (Rows{{"100"}, {"101"}}));
    values["filtra_sif"] = "1";
    EXPECT_EQ(receivingOrders(off, values), Rows{{"101"}});
}

} // namespace
} // namespace korva::dialect::test
