// The report's statements as the module holds them, run through the engine
// on a fresh host database that the schema makes, on both engines: each
// finds every table, column and routine it names, as written and in the
// faster shape the connections run.
#include "host_database_fixture.h"
#include "r201_fixture.h"

#include "library/blocos_sql.h"
#include "platform/db/dialect/statement_shapes.h"
#include "platform/db/query.h"
#include "reports/saldo_produzir/core/forma_saldo_produzir.h"
#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/statements.h"
#include "reports/saldo_produzir/core/textos_pesquisa.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace korva::test {
namespace {

// One receiving order of company 1 with one tracked item and one received
// box, company 1 granted to the connection's user: every statement reads a
// row of each table it joins.
class ReportStatements : public BothEnginesTest {
protected:
    ReportStatements() {
        if (!db.available()) return; // a server row without a server: SetUp skips it
        R201Builder rows(db);
        rows.company(1, QStringLiteral("Frigorífico Modelo"));
        rows.product(1001, QStringLiteral("Traseiro bovino"));
        rows.supplier(500, 1234);
        rows.order({.id = 7,
                    .company = 1,
                    .supplier = 500,
                    .received = QStringLiteral("2024-06-10"),
                    .certificateType = QStringLiteral("NF"),
                    .certificate = QStringLiteral("123")});
        rows.tracked({.id = 70, .order = 7});
        rows.receivedBox({.tracked = 70, .product = 1001, .weight = 20.5, .printed = QStringLiteral("2024-06-10")});
        db.exec(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) select user, 1 from dual"));
    }
};

// The value each parameter of the report's statements takes, of the kind the
// report binds it with; a parameter not listed fails the test.
bool bindSample(db::Param& p) {
    const QString name = p.name().toLower();
    if (name == QLatin1String("data_base") || name == QLatin1String("data_final"))
        p.setAsDateTime(DateTime::fromDate(2024, 6, 30));
    else if (name == QLatin1String("data_inicial"))
        p.setAsDateTime(DateTime::fromDate(2024, 6, 1));
    else if (name == QLatin1String("codigo_empresa"))
        p.setAsFloat(1);
    else if (name == QLatin1String("filtra_produtos") || name == QLatin1String("filtra_sif"))
        p.setAsFloat(0);
    else if (name == QLatin1String("tipo_doc"))
        p.setAsString(QStringLiteral("NF"));
    else if (name == QLatin1String("numero_doc"))
        p.setAsString(QStringLiteral("123"));
    else if (name == QLatin1String("ordem_recebimento") || name == QLatin1String("id_recepcao_produto"))
        p.setAsString(QStringLiteral("7"));
    else
        return false;
    return true;
}

TEST_P(ReportStatements, EveryStatementOfTheReportRunsAgainstTheSchema) {
    registraFormaRelatorioSaldoProduzir();
    const QStringList& balance = textoRelatorioSaldoProduzir();
    const struct {
        const char* name;
        QStringList lines;
    } statements[] = {
        {"balance, every block on", balance},
        {"balance, blocks off",
         alternaBlocosTexto(balance.join(QStringLiteral("\r\n")), blocosRelatorioSaldoProduzir(), false)
             .split(QStringLiteral("\r\n"))},
        {"receiving-order check", textoOrdemRecebimento()},
        {"receiving-order search", {textoPesquisaOrdemRecebimento(1)}},
        {"product picker", {textoPesquisaProduto()}},
        {"company selector", textoEmpresa()},
        {"SIF search", {textoPesquisaSif()}},
    };
    for (const bool asWritten : {false, true}) {
        std::optional<dialect::StatementShapes::AsWritten> written;
        if (asWritten) written.emplace();
        for (const auto& s : statements) {
            SCOPED_TRACE(std::string(s.name) + (asWritten ? ", as written" : ", as the connections run it"));
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(s.lines);
            for (int i = 0; i < q.paramCount(); ++i)
                EXPECT_TRUE(bindSample(q.param(i))) << "no sample value for :" << q.param(i).name().toStdString();
            try {
                q.open();
                EXPECT_FALSE(q.eof()) << "the sample row was not read";
                while (!q.eof()) q.next();
            } catch (const std::exception& e) { ADD_FAILURE() << e.what(); }
        }
    }
}

KORVA_ON_BOTH_ENGINES(ReportStatements);

} // namespace
} // namespace korva::test
