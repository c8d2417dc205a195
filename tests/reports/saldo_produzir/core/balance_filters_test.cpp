// The product and SIF lists and the two optional blocks, run after run on one
// report object, as a window that stays open runs them.
#include "saldo_produzir_run.h"

#include "library/blocos_sql.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/core/statements.h"

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Five rows of company 1: two products, SIFs from the supplier, from the
// tracked item and none (a supplier row without SIF, an entity without
// supplier row), three document types, two document numbers and three
// receiving orders; and order 80 of company 2.
class BalanceFilters : public SaldoProduzirTest {
protected:
    void SetUp() override {
        SaldoProduzirTest::SetUp();
        if (IsSkipped()) return;
        dados.order(
            {.id = 70, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "123"});
        dados.order(
            {.id = 71, .supplier = 501, .received = "2024-06-10", .certificateType = "CSN", .certificate = "123"});
        dados.order(
            {.id = 72, .supplier = 502, .received = "2024-06-10", .certificateType = "NF", .certificate = "456"});
        dados.tracked({.id = 700, .order = 70, .slaughter = "2024-06-09"});
        dados.tracked({.id = 710, .order = 71, .slaughter = "2024-06-09"});
        dados.tracked({.id = 720, .order = 72, .slaughter = "2024-06-09"});
        dados.tracked(
            {.id = 730, .order = 70, .sif = 5555, .type = "GT", .document = "123", .slaughter = "2024-06-09"});
        dados.receivedBox({.tracked = 700, .product = 1001, .weight = 10});
        dados.receivedBox({.tracked = 700, .product = 1002, .weight = 20});
        dados.receivedBox({.tracked = 710, .product = 1001, .weight = 30});
        dados.receivedBox({.tracked = 720, .product = 1001, .weight = 40});
        dados.receivedBox({.tracked = 730, .product = 1001, .weight = 50});
        dados.order({.id = 80, .company = 2, .supplier = 500, .received = "2024-06-10"});
        dados.tracked({.id = 800, .order = 80, .slaughter = "2024-06-09"});
        dados.receivedBox({.tracked = 800, .product = 1001, .weight = 60});
        // Some tests run the report without roda().
        db.awaitReplay();
    }
};

const QStringList kTodas = {
    QStringLiteral("1001 1234 70 700 NF/123 2024-06-09 | 10 0 10 0 10"),
    QStringLiteral("1001 5555 70 730 GT/123 2024-06-09 | 50 0 50 0 50"),
    QStringLiteral("1001 - 71 710 CSN/123 2024-06-09 | 30 0 30 0 30"),
    QStringLiteral("1001 - 72 720 NF/456 2024-06-09 | 40 0 40 0 40"),
    QStringLiteral("1002 1234 70 700 NF/123 2024-06-09 | 20 0 20 0 20"),
};

struct Caso {
    const char* produtos;
    const char* sifs;
    const char* tipo;
    const char* numero;
    std::vector<int> linhas; // indexes into kTodas
    const char* ordem = "0";
};

TEST_P(BalanceFilters, EachRunAppliesItsOwnListsAndBlocks) {
    const Caso casos[] = {
        {"", "", "", "", {0, 1, 2, 3, 4}},
        {"1002", "", "", "", {4}},
        {"1001\n\n1002\n", "", "", "", {0, 1, 2, 3, 4}},
        {"", "1234", "", "", {0, 4}}, // no SIF never passes the SIF filter
        {"", "5555\n1234", "", "", {0, 1, 4}},
        {"", "", "NF", "", {0, 3, 4}},       // type alone; the tracked item's GT wins over NF
        {"", "", "", " 123 ", {0, 1, 2, 4}}, // number alone, trimmed
        {"", "", "NF", "123", {0, 4}},       // both
        {"1001", "5555", "GT", "", {1}},
        {"", "", "", "", {0, 1, 4}, "70"}, // the order's rows alone
        {"", "", "", "", {3}, "72"},
        {"", "", "NF", "123", {0, 4}, "70"},
        {"1001", "", "", "", {2}, "71"},
        {"", "", "", "", {0, 1, 2, 3, 4}}, // blocks from the runs before are off again
    };
    for (const Caso& c : casos) {
        FiltroSaldoProduzir f = filtroPadrao();
        f.produtos = QString::fromUtf8(c.produtos);
        f.sifs = QString::fromUtf8(c.sifs);
        f.tipoDocumento = QString::fromUtf8(c.tipo);
        f.numeroDocumento = QString::fromUtf8(c.numero);
        f.ordemRecebimento = QString::fromUtf8(c.ordem);
        QStringList esperadas;
        for (int i : c.linhas) esperadas << kTodas[i];
        EXPECT_EQ(roda(f), esperadas) << "products '" << c.produtos << "' sifs '" << c.sifs << "' type '" << c.tipo
                                      << "' number '" << c.numero << "' order " << c.ordem;
        EXPECT_EQ(relatorio.vUtilizaFiltroProduto, QString::fromUtf8(c.produtos).trimmed().isEmpty() ? 0 : 1);
        EXPECT_EQ(relatorio.vUtilizaFiltroSIF, QString::fromUtf8(c.sifs).trimmed().isEmpty() ? 0 : 1);
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(BalanceFilters, AFilterOnWithAnEmptyListFindsNothing) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.produtos = QStringLiteral("abc");
    EXPECT_THROW(relatorio.executa(f), EAbort);
    EXPECT_EQ(relatorio.vUtilizaFiltroProduto, 1);
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Campo Inválido: abc"),
                                        QStringLiteral("Não há dados para a Impressão do Relatório! ")}));
    EXPECT_EQ(caixas.shown().front().tipo, TipoAviso::Atencao);
    EXPECT_EQ(caixas.last().tipo, TipoAviso::Informacao);
}

TEST_P(BalanceFilters, ANumberMatchingNothingEndsWithTheNoDataMessage) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.numeroDocumento = QStringLiteral("999");
    EXPECT_THROW(relatorio.executa(f), EAbort);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há dados para a Impressão do Relatório! ")});
    caixas.clear();
    EXPECT_EQ(roda(filtroPadrao()), kTodas); // the next run starts from the blocks off
}

// An order is one company's: asked of another company it finds nothing.
TEST_P(BalanceFilters, AnOrderOfAnotherCompanyFindsNothing) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.ordemRecebimento = QStringLiteral("80");
    EXPECT_THROW(roda(f), EAbort);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há dados para a Impressão do Relatório! ")});
    f.codigoEmpresa = 2;
    EXPECT_EQ(roda(f), QStringList{QStringLiteral("1001 1234 80 800 / 2024-06-09 | 60 0 60 0 60")});
}

// The stored statement: the blocks off read as comment lines, their
// parameters leave the query, and switching on gives back the stored text.
TEST(BalanceStatementBlocks, OffFormAndBackOnExactly) {
    db::Query q;
    q.setSql(textoRelatorioSaldoProduzir());
    const QString guardado = q.text();
    const QStringList& blocos = blocosRelatorioSaldoProduzir();
    EXPECT_EQ(blocos, (QStringList{QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_DOC"),
                                   QStringLiteral("ORDEM_RECEBIMENTO")}));
    AlternaBlocosSQL(q, blocos, false);
    EXPECT_TRUE(q.sql().contains(
        QStringLiteral("  /*TIPO_DOC(R)   AND nvl(ri.tipo , r.tipo_certificado )      = ::TIPO_DOC TIPO_DOC(R)*/")));
    EXPECT_TRUE(q.sql().contains(QStringLiteral(
        "  /*NUMERO_DOC(R) AND nvl(ri.documento, r.certificado_sanitario ) = ::NUMERO_DOC NUMERO_DOC(R)*/")));
    EXPECT_TRUE(
        q.sql().contains(QStringLiteral("  /*ORDEM_RECEBIMENTO(R) AND r.id_recepcao_produto = ::ORDEM_RECEBIMENTO "
                                        "ORDEM_RECEBIMENTO(R)*/")));
    QStringList nomes;
    for (int i = 0; i < q.paramCount(); ++i) nomes << q.param(i).name().toLower();
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("codigo_empresa"), QStringLiteral("data_base"),
                                  QStringLiteral("data_final"), QStringLiteral("data_inicial"),
                                  QStringLiteral("filtra_produtos"), QStringLiteral("filtra_sif")}));
    AlternaBlocosSQL(q, blocos, true);
    EXPECT_EQ(q.text(), guardado);
}

KORVA_ON_EVERY_DEPLOYMENT(BalanceFilters);

} // namespace
