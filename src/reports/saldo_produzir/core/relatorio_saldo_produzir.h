#pragma once

#include "filtro_saldo_produzir.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korva {

// The core of report R201, shared by the filter window and the batch tool:
// it checks the filters, writes the two filter lists, switches and binds the
// balance query and opens it. Messages go through the message-box service;
// a run that cannot go on ends with the silent abort after its message.
class RelatorioSaldoProduzir {
public:
    explicit RelatorioSaldoProduzir(const QString& databaseName = QStringLiteral("Data_Base"));

    // Runs the checks and the query for `filtro`. On return the balance
    // query is open on its first row and has at least one row.
    void executa(const FiltroSaldoProduzir& filtro);

    // Called after "Data Base não Informada!" is shown, before the run ends
    // (the window puts the focus in the base date).
    std::function<void()> aoFaltarDataBase;

    db::Query Q_RelatorioSaldoProduzir;
    db::Query Q_Empresa;

    double vUtilizaFiltroSIF = 0;
    double vUtilizaFiltroProduto = 0;
    QString cabecalhoSIF;
    QString cabecalhoProduto;

    // The thirteen result columns, in order.
    static const QStringList& colunas();

private:
    // Rewrites filter list `chave` from the lines of `texto`; returns 1 when a
    // non-blank line was seen (even an invalid one), else 0.
    double preencheLista(int chave, const QString& texto, QString& cabecalho);
};

} // namespace korva
