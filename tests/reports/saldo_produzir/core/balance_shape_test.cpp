// The balance statement's faster shape, which the connections run, against
// the statement as written on the demo data: every kind of box the generator
// makes (received, shipped, requisitioned, made in the plant, returned,
// labelled twice), on both engines, under the report's filters.
#include "saldo_produzir_run.h"

#include "library/blocos_sql.h"
#include "platform/db/dialect/statement_shapes.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/core/forma_saldo_produzir.h"
#include "reports/saldo_produzir/core/statements.h"
#include "schema/demo/demo_database.h"
#include "schema/postgres/server_database.h"
#include "server_database.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

using namespace korva;
using namespace korva::test;

namespace {

// The demo database, built once for the suite.
const QString& demoDir() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QString p = dir.filePath(QStringLiteral("demo"));
        schema::DemoOptions options;
        options.boxes = 4000;
        options.user = QStringLiteral("tester");
        schema::createDemoDatabase(p, options);
        return p;
    }();
    return path;
}

class BalanceShape : public ::testing::TestWithParam<DatabaseEngine> {
protected:
    void SetUp() override {
        if (GetParam() == DatabaseEngine::Server) {
            if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
            server_ = std::make_unique<ServerDatabase>();
            schema::postgres::copyEmbeddedDatabase(demoDir(), server_->connectionString());
            database_.setParams(server_->params());
        } else {
            database_.setParams(StringList({QStringLiteral("PATH=") + demoDir(), QStringLiteral("USER NAME=tester")}));
        }
        // The host's server name: the engine picks the driver from the parameters.
        database_.setDriverName(QStringLiteral("ORACLE"));
        database_.open();
    }

    static QStringList linhas(const FiltroSaldoProduzir& filtro) {
        return linhasDoRelatorio(QStringLiteral("Shape_Base"), filtro);
    }
    static QStringList linhasEscritas(const FiltroSaldoProduzir& filtro) {
        return linhasComoEscrito(QStringLiteral("Shape_Base"), filtro);
    }

    std::unique_ptr<ServerDatabase> server_;
    db::Database database_{QStringLiteral("Shape_Base")};
};

TEST_P(BalanceShape, GivesTheRowsOfTheStatementAsWritten) {
    struct Caso {
        const char* nome;
        int empresa;
        int inicio; // days before the demo's anchor, 2024-06-28
        int base;
        const char* produtos;
        const char* sifs;
        const char* tipo;
        const char* numero;
    };
    const Caso casos[] = {
        {"whole period", 1, 95, 0, "", "", "", ""},
        {"company 2, base date within the period", 2, 95, 40, "", "", "", ""},
        {"products", 1, 95, 0, "1001\n1003", "", "", ""},
        {"SIF list", 1, 95, 0, "", "1234\n3456", "", ""},
        {"document type", 3, 95, 0, "", "", "NF", ""},
        {"type and products", 1, 60, 10, "1002", "", "CSN", ""},
        {"no rows", 1, 95, 0, "9999", "", "", ""},
    };
    const DateTime ancora = DateTime::fromDate(2024, 6, 28);
    int comLinhas = 0;
    for (const Caso& c : casos) {
        FiltroSaldoProduzir f;
        f.codigoEmpresa = c.empresa;
        f.dataInicial = ancora.addDays(-c.inicio);
        f.dataFinal = ancora;
        f.dataBase = ancora.addDays(-c.base);
        f.produtos = QString::fromUtf8(c.produtos);
        f.sifs = QString::fromUtf8(c.sifs);
        f.tipoDocumento = QString::fromUtf8(c.tipo);
        f.numeroDocumento = QString::fromUtf8(c.numero);
        const QStringList forma = linhas(f);
        QStringList escrito = linhasEscritas(f);
        // Lines that tie in the report's order may come in either order from
        // the statement as written; the shape puts them by tracked item.
        QStringList formaOrdenada = forma;
        formaOrdenada.sort();
        escrito.sort();
        EXPECT_EQ(formaOrdenada, escrito) << c.nome;
        if (!forma.isEmpty()) ++comLinhas;
    }
    EXPECT_EQ(comLinhas, 6); // the cases compare rows, not two empty reports
}

// A document number picked from the data: the block with its parameter.
TEST_P(BalanceShape, DocumentNumberBlock) {
    db::Query q(QStringLiteral("Shape_Base"));
    q.setText(QStringLiteral("select min(certificado_sanitario) c from korva_ven.recepcao_produto "
                             "where codigo_empresa = 1 and certificado_sanitario is not null"));
    q.open();
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromDate(2024, 3, 1);
    f.dataFinal = DateTime::fromDate(2024, 6, 28);
    f.dataBase = f.dataFinal;
    f.numeroDocumento = q.fieldByName(QStringLiteral("c")).asString();
    const QStringList forma = linhas(f);
    EXPECT_THAT(forma, ::testing::Not(::testing::IsEmpty()));
    EXPECT_THAT(forma, ::testing::UnorderedElementsAreArray(linhasEscritas(f)));
}

// The receiving-order block: the rows of one order out of the period's, as
// the statement as written gives them.
TEST_P(BalanceShape, ReceivingOrderBlock) {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromDate(2024, 3, 25);
    f.dataFinal = DateTime::fromDate(2024, 6, 28);
    f.dataBase = f.dataFinal;
    const QStringList todas = linhas(f);
    ASSERT_FALSE(todas.isEmpty());
    const auto ordemDa = [](const QString& linha) { return linha.section(u' ', 2, 2); };
    f.ordemRecebimento = ordemDa(todas.last());
    QStringList daOrdem;
    for (const QString& linha : todas)
        if (ordemDa(linha) == f.ordemRecebimento) daOrdem << linha;
    EXPECT_LT(daOrdem.size(), todas.size()) << "the period holds other orders";
    EXPECT_EQ(linhas(f), daOrdem);
    EXPECT_THAT(linhasEscritas(f), ::testing::UnorderedElementsAreArray(daOrdem));
}

KORVA_ON_BOTH_ENGINES(BalanceShape);

// Whatever blocks a run switches on, the connections find the shape for the
// text the report sends: no combination falls back to the statement as
// written.
TEST(BalanceShapeRegistry, EveryCombinationOfTheBlocksHasItsShape) {
    registraFormaRelatorioSaldoProduzir();
    const QStringList& blocos = blocosRelatorioSaldoProduzir();
    for (unsigned ligados = 0; ligados < (1U << blocos.size()); ++ligados) {
        db::Query q;
        q.setSql(textoRelatorioSaldoProduzir());
        AlternaBlocosSQL(q, blocos, false);
        for (qsizetype i = 0; i < blocos.size(); ++i)
            if (((ligados >> i) & 1U) != 0) AlternaBlocosSQL(q, {blocos[i]}, true);
        for (const auto alvo : {dialect::Target::SQLite, dialect::Target::PostgreSQL})
            EXPECT_TRUE(dialect::StatementShapes::instance().find(alvo, q.text().toStdString()).has_value())
                << "blocks on: " << ligados << ", target " << int(alvo);
    }
}

} // namespace
