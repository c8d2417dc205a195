// The checks before the query runs: the dates, the list lines and headings,
// and filter lists that stay private to the connection that wrote them.
#include "saldo_produzir_run.h"

#include "platform/exception.h"

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;

namespace {

// Products 10 and 20 (the lines of the examples) and 1001, one box each.
class RunChecks : public SaldoProduzirTest {
protected:
    // SetUp returns early when the base class has skipped a server row that has no server, so
    // nothing is written. One tracked item holds one box of weight 1 for each product, which gives
    // three rows under the default filter.
    void SetUp() override {
        SaldoProduzirTest::SetUp();
        if (IsSkipped()) return;
        dados.product(10, QStringLiteral("Dez"));
        dados.product(20, QStringLiteral("Vinte"));
        dados.order({.id = 80, .supplier = 500, .received = "2024-06-10", .certificateType = "NF", .certificate = "1"});
        dados.tracked({.id = 800, .order = 80, .slaughter = "2024-06-09"});
        for (int produto : {10, 20, 1001}) dados.receivedBox({.tracked = 800, .product = produto, .weight = 1});
    }
    // The numbers of filter list `chave` as the report's connection holds them.
    QStringList lista(int chave) {
        db::Query q;
        q.setText(QStringLiteral("select numero from KORVA.CLAUSULA_IN where chave = :chave order by numero"));
        q.paramByName(QStringLiteral("chave")).setAsInteger(chave);
        q.open();
        QStringList numeros;
        for (; !q.eof(); q.next()) numeros << q.field(0).asString();
        return numeros;
    }
    // The product code is the first space-separated field of a linhaSaldo line.
    static QStringList produtos(const QStringList& linhas) {
        QStringList codigos;
        for (const QString& l : linhas) codigos << l.section(u' ', 0, 0);
        return codigos;
    }
};

TEST_P(RunChecks, AnInvalidLineIsWarnedAndLeftOut) {
    FiltroSaldoProduzir f = filtroPadrao();
    // abc and xyz are not numbers: each gets one warning and is left out of the rows, the heading
    // and the stored lists. The CR in 1234\r\n is dropped, so 1234 is kept.
    f.produtos = QStringLiteral("10\nabc\n20");
    f.sifs = QStringLiteral("1234\r\nxyz");
    EXPECT_EQ(produtos(roda(f)), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Campo Inválido: abc"), QStringLiteral("Campo Inválido: xyz")}));
    for (const AvisosGravados::Aviso& m : caixas.shown()) EXPECT_EQ(m.tipo, TipoAviso::Atencao);
    EXPECT_EQ(relatorio.cabecalhoProduto, QStringLiteral("10, 20"));
    EXPECT_EQ(relatorio.cabecalhoSIF, QStringLiteral("1234"));
    EXPECT_EQ(lista(1), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(lista(2), QStringList{QStringLiteral("1234")});
}

TEST_P(RunChecks, BlankListsFilterNothingAndHeadTodos) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.produtos = QStringLiteral("  \n\t\n");
    f.sifs = QStringLiteral("\n");
    EXPECT_EQ(produtos(roda(f)), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("1001")}));
    EXPECT_EQ(relatorio.vUtilizaFiltroProduto, 0);
    EXPECT_EQ(relatorio.cabecalhoProduto, QStringLiteral("<Todos>"));
    EXPECT_EQ(relatorio.cabecalhoSIF, QStringLiteral("<Todos>"));
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(RunChecks, TheFirstLineKeepsItsBlanksInTheHeadingLaterLinesAreTrimmed) {
    FiltroSaldoProduzir f = filtroPadrao();
    // The blank line is skipped. Only the first line keeps its blanks in the heading, while all
    // three values still filter.
    f.produtos = QStringLiteral("  10  \n\n  20  \n 1001");
    EXPECT_EQ(produtos(roda(f)), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("1001")}));
    EXPECT_EQ(relatorio.cabecalhoProduto, QStringLiteral("  10  , 20, 1001"));
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_P(RunChecks, ARunRewritesTheListsFromScratch) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.produtos = QStringLiteral("10\n20");
    roda(f);
    f.produtos = QStringLiteral("1001");
    // The second run's list replaces 10 and 20 rather than adding to them.
    EXPECT_EQ(produtos(roda(f)), QStringList{QStringLiteral("1001")});
    EXPECT_EQ(lista(1), QStringList{QStringLiteral("1001")});
}

TEST_P(RunChecks, AMissingBaseDateStopsBeforeAnyList) {
    int foco = 0;
    // Counts the calls of the hook that the missing base date fires.
    relatorio.aoFaltarDataBase = [&foco] { ++foco; };
    FiltroSaldoProduzir f = filtroPadrao();
    f.dataBase = DateTime();
    f.produtos = QStringLiteral("10");
    EXPECT_THROW(relatorio.executa(f), EAbort);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Data Base não Informada!")});
    // This message is Informacao, unlike the Atencao given for invalid lines and for the dates.
    EXPECT_EQ(caixas.last().tipo, TipoAviso::Informacao);
    EXPECT_EQ(foco, 1);
    // No list is written and the query never opens, so the base-date check runs before both.
    EXPECT_TRUE(lista(1).isEmpty());
    EXPECT_FALSE(relatorio.Q_RelatorioSaldoProduzir.active());
}

TEST_P(RunChecks, TheFinalDateMayEqualButNotPrecedeTheInitialDate) {
    FiltroSaldoProduzir f = filtroPadrao();
    f.dataInicial = f.dataFinal = DateTime::fromDate(2024, 6, 10);
    // Equal dates give the three boxes and no message.
    EXPECT_EQ(roda(f).size(), 3);
    EXPECT_TRUE(mensagens().isEmpty());

    // An initial date one day after the final date aborts the run with a warning.
    f.dataInicial = DateTime::fromDate(2024, 6, 11);
    EXPECT_THROW(relatorio.executa(f), EAbort);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final")});
    EXPECT_EQ(caixas.last().tipo, TipoAviso::Atencao);
}

// Two users at once: a second connection to the same database, under its own
// alias, writes its own product list; neither run sees the other's list.
TEST_P(RunChecks, ListsOfTwoConnectionsDoNotMix) {
    db::Database outra(QStringLiteral("Data_Base_2"));
    outra.setDriverName(QStringLiteral("ORACLE"));
    // A second user, outro, connects under the alias Data_Base_2; relatorio2 runs on that alias
    // and records into the same caixas.
    outra.setParams(db.params(QStringLiteral("outro")));
    outra.open();
    RelatorioSaldoProduzir relatorio2(caixas, QStringLiteral("Data_Base_2"));

    FiltroSaldoProduzir f1 = filtroPadrao();
    f1.produtos = QStringLiteral("10");
    FiltroSaldoProduzir f2 = filtroPadrao();
    f2.produtos = QStringLiteral("20\n1001");

    EXPECT_EQ(produtos(roda(relatorio, f1)), QStringList{QStringLiteral("10")});
    EXPECT_EQ(produtos(roda(relatorio2, f2)), (QStringList{QStringLiteral("20"), QStringLiteral("1001")}));
    // the first user's query, run again, still reads only its own list
    relatorio.Q_RelatorioSaldoProduzir.close();
    relatorio.Q_RelatorioSaldoProduzir.open();
    EXPECT_EQ(linhaSaldo(relatorio.Q_RelatorioSaldoProduzir).section(u' ', 0, 0), QStringLiteral("10"));
    EXPECT_EQ(relatorio.Q_RelatorioSaldoProduzir.recordCount(), 1);
    EXPECT_EQ(lista(1), QStringList{QStringLiteral("10")});
    EXPECT_TRUE(mensagens().isEmpty());
}

KORVA_ON_BOTH_ENGINES(RunChecks);

} // namespace
