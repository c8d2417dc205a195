#pragma once

#include "r201_fixture.h"

#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"

#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

namespace korva::test {

// The report's messages, kept in the order they were given.
class AvisosGravados final : public AvisosSaldoProduzir {
public:
    struct Aviso {
        TipoAviso tipo;
        QString texto;
    };
    void avisa(TipoAviso tipo, const QString& texto) override { avisos_.push_back({tipo, texto}); }
    const std::vector<Aviso>& shown() const { return avisos_; }
    const Aviso& last() const { return avisos_.back(); }
    void clear() { avisos_.clear(); }

private:
    std::vector<Aviso> avisos_;
};

// The lines a fresh report object gives on `database`, nothing when the run
// ends with its own message (no rows); its messages are dropped.
QStringList linhasDoRelatorio(const QString& database, const FiltroSaldoProduzir& filtro);
// The same lines from the balance statement as written, not the faster shape
// the connections run.
QStringList linhasComoEscrito(const QString& database, const FiltroSaldoProduzir& filtro);

// One row of the balance query as a line that reads well in a failure:
// "product sif order item type/number date | received shipped weight produced balance",
// with "-" for an empty SIF.
QString linhaSaldo(const db::Query& q);

// A fresh host database on the engine of the test's row with company 1,
// products 1001 and 1002, supplier 500 (SIF 1234), supplier 501 (supplier row
// without SIF) and entity 502 (no supplier row), the report core on
// Data_Base, and every message recorded. Server rows skip without a server.
// The rows are written straight into the database (on the server itself on
// every server row); the report only reads, so a suite may run on every
// deployment, the standby's and the pooler's included.
class SaldoProduzirTest : public BothEnginesTest {
protected:
    SaldoProduzirTest();

    // Period 2024-06-01 to 2024-06-30, base date 2024-06-15, company 1.
    static FiltroSaldoProduzir filtroPadrao();
    // Runs the report and gives its rows as lines, in the query's order,
    // once the standby, on its row, has the rows written so far.
    QStringList roda(const FiltroSaldoProduzir& filtro = filtroPadrao());
    QStringList roda(RelatorioSaldoProduzir& relatorio, const FiltroSaldoProduzir& filtro);
    // The message texts shown so far.
    QStringList mensagens() const;

    R201Builder dados{db};
    AvisosGravados caixas;
    RelatorioSaldoProduzir relatorio{caixas};
};

} // namespace korva::test
