// Every statement the module sends, run from where the code keeps it, on the
// embedded engine: each must translate and run, with the host's results
// where a value shows the translation (outer joins, to_char padding).
#include "support/avisos_ignorados.h"
#include "r201_fixture.h"

#include "library/blocos_sql.h"
#include "library/clausula_in.h"
#include "library/session_lookups.h"
#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/core/statements.h"
#include "session/data_module_library.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korva;

namespace {

// This value is given to the host directory and also, through KORVA_ROLE_PASSWORD, to the module
// before it connects, so both uses take this one constant.
const QString kRolePassword = QStringLiteral("s3nha-de-teste");

// A host database with one company, one order and one box, and the data
// module's Database1 connected to it by itself (so its after-connect runs).
class ModuleStatements : public ::testing::Test {
protected:
    void SetUp() override {
        test::R201Builder rows(dir.path());
        rows.company(1, QStringLiteral("Frigorífico Modelo"));
        rows.product(1001, QStringLiteral("Traseiro bovino"));
        rows.supplier(500, 1234);
        rows.order({.id = 7,
                    .company = 1,
                    .supplier = 500,
                    .received = QStringLiteral("2024-06-10"),
                    .certificateType = QStringLiteral("NF"),
                    .certificate = QStringLiteral("123")});
        // One tracked item holds a single received box of 20.5, with nothing shipped or produced,
        // so the balance query's aproduzir for it is 20.5.
        rows.tracked({.id = 70, .order = 7});
        rows.receivedBox({.tracked = 70, .product = 1001, .weight = 20.5, .printed = QStringLiteral("2024-06-10")});
        // The module connects as tester through dir.params below, so this grant is for the
        // session's own user and company.
        grant(QStringLiteral("tester"), 1);

        // The variable is set before the module is built and connected, and TearDown unsets it
        // only after the module is destroyed.
        qputenv("KORVA_ROLE_PASSWORD", kRolePassword.toUtf8());
        module = std::make_unique<TDataModule_Library>();
        StringList params = dir.params(QStringLiteral("tester"));
        // EmpresaPadrao reads this parameter back, and the test expects it to be 1.
        params.append(QStringLiteral("DEFAULT COMPANY=1"));
        module->Database1.setDriverName(QStringLiteral("SQLITE"));
        module->Database1.setParams(params);
        module->Database1.open();
    }
    void TearDown() override {
        module.reset();
        qunsetenv("KORVA_ROLE_PASSWORD");
    }
    // The insert goes through its own alias, Grant, and not through the module's Database1.
    void grant(const QString& user, int company) {
        db::Database direct(QStringLiteral("Grant"));
        direct.setDriverName(QStringLiteral("SQLITE"));
        direct.setParams(dir.params());
        db::Query q(QStringLiteral("Grant"));
        q.setText(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) values (:u, :c)"));
        q.paramByName(QStringLiteral("u")).setAsString(user);
        q.paramByName(QStringLiteral("c")).setAsInteger(company);
        q.execSQL();
    }

    test::HostDatabaseDir dir{kRolePassword};
    std::unique_ptr<TDataModule_Library> module;
};

// Every block is switched off first, so only the requested ones are on whatever an earlier call
// left, and a block's parameter is bound only when its block is on. The values match the seeded
// order (company 1, type NF, number 123, order 7), and products are filtered while SIFs are not.
void openBalance(RelatorioSaldoProduzir& r, bool tipoDoc, bool numeroDoc, bool ordem = false) {
    db::Query& q = r.Q_RelatorioSaldoProduzir;
    AlternaBlocosSQL(q, blocosRelatorioSaldoProduzir(), false);
    if (tipoDoc) AlternaBlocosSQL(q, {QStringLiteral("TIPO_DOC")}, true);
    if (numeroDoc) AlternaBlocosSQL(q, {QStringLiteral("NUMERO_DOC")}, true);
    if (ordem) AlternaBlocosSQL(q, {QStringLiteral("ORDEM_RECEBIMENTO")}, true);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
    q.paramByName(QStringLiteral("DATA_BASE")).setAsDateTime(DateTime::fromDate(2024, 6, 30));
    q.paramByName(QStringLiteral("FILTRA_PRODUTOS")).setAsFloat(1);
    q.paramByName(QStringLiteral("FILTRA_SIF")).setAsFloat(0);
    if (tipoDoc) q.paramByName(QStringLiteral("TIPO_DOC")).setAsString(QStringLiteral("NF"));
    if (numeroDoc) q.paramByName(QStringLiteral("NUMERO_DOC")).setAsString(QStringLiteral("123"));
    if (ordem) q.paramByName(QStringLiteral("ORDEM_RECEBIMENTO")).setAsString(QStringLiteral("7"));
    q.paramByName(QStringLiteral("data_inicial")).setAsDateTime(DateTime::fromDate(2024, 6, 1));
    q.paramByName(QStringLiteral("data_final")).setAsDateTime(DateTime::fromDate(2024, 6, 30));
    q.open();
}

} // namespace

// The entries are named by where each statement is kept, and they run in array order after the
// after-connect check.
TEST_F(ModuleStatements, EveryStatementRunsOnTheEmbeddedEngine) {
    struct Statement {
        const char* home;
        std::function<void()> run;
    };
    const Statement statements[] = {
        {"SetEmpresa", [&] { module->SetEmpresa(1); }},
        {"NomeEmpresa", [] { EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORíFICO MODELO")); }},
        {"LogotipoEmpresa", [] { EXPECT_FALSE(LogotipoEmpresa().has_value()); }},
        {"UsuarioBanco", [] { EXPECT_EQ(UsuarioBanco(), QStringLiteral("tester")); }},
        {"EmpresaPadrao", [] { EXPECT_EQ(EmpresaPadrao().toInteger(), 1); }},
        {"DataHoraServidor", [] { EXPECT_GT(DataHoraServidor().days(), 40000.0); }},
        {"LimpaClausulaIn", [] { LimpaClausulaIn(1); }},
        {"InsereClausulaIn number", [] { InsereClausulaIn(1, Variant::fromDouble(1001)); }},
        {"InsereClausulaIn date", [] { InsereClausulaIn(3, Variant::fromDateTime(DateTime::fromDate(2024, 6, 1))); }},
        {"InsereClausulaIn text", [] { InsereClausulaIn(4, Variant::fromUString(QStringLiteral("NF"))); }},
        {"Q_Empresa",
         [] {
             // Messages are dropped, and each entry builds its own report object.
             korva::test::AvisosIgnorados avisos;
             RelatorioSaldoProduzir r(avisos);
             r.Q_Empresa.open();
             // The blank before 01 is the host's to_char padding, which the translated statement
             // must give too.
             EXPECT_EQ(r.Q_Empresa.fieldByName(QStringLiteral("razao_social")).asString(),
                       QStringLiteral("( 01) Frigorífico Modelo"));
         }},
        {"balance, blocks off",
         [] {
             korva::test::AvisosIgnorados avisos;
             RelatorioSaldoProduzir r(avisos);
             openBalance(r, false, false);
             EXPECT_DOUBLE_EQ(r.Q_RelatorioSaldoProduzir.fieldByName(QStringLiteral("aproduzir")).asFloat(), 20.5);
         }},
        {"balance, TIPO_DOC on",
         [] {
             korva::test::AvisosIgnorados avisos;
             RelatorioSaldoProduzir r(avisos);
             openBalance(r, true, false);
             // NF is the seeded order's certificate type, so with this block on the row still
             // comes back.
             EXPECT_FALSE(r.Q_RelatorioSaldoProduzir.eof());
         }},
        {"balance, every block on",
         [] {
             korva::test::AvisosIgnorados avisos;
             RelatorioSaldoProduzir r(avisos);
             // All three block parameters match order 7, so its row survives every block at once.
             openBalance(r, true, true, true);
             EXPECT_FALSE(r.Q_RelatorioSaldoProduzir.eof());
         }},
        {"receiving-order check",
         [] {
             // Order 7 of company 1 exists. Order 8 does not, and it gives no value rather than an
             // error.
             EXPECT_TRUE(nomeFornecedorOrdem(QStringLiteral("Data_Base"), 1, QStringLiteral("7")).has_value());
             EXPECT_FALSE(nomeFornecedorOrdem(QStringLiteral("Data_Base"), 1, QStringLiteral("8")).has_value());
         }},
        {"ParametrosSessaoBDE", [&] { EXPECT_EQ(module->ParametrosSessaoBDE(), QString()); }},
    };
    // This is checked before any entry runs, so it shows the state the connection reached when it
    // opened.
    EXPECT_EQ(module->Database1.state(), db::Database::State::OwnConnection) << "after-connect ran its statements";
    for (const Statement& s : statements) {
        SCOPED_TRACE(s.home);
        // A failure is recorded under the statement's name and the loop goes on, so one broken
        // statement does not hide the others.
        try {
            s.run();
        } catch (const std::exception& e) { ADD_FAILURE() << s.home << ": " << e.what(); }
    }
}
