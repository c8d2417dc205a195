#pragma once

#include "avisos_saldo_produzir.h"
#include "filtro_saldo_produzir.h"
#include "relatorio_saldo_produzir_captions.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korva {

// The core of report R201, shared by the filter window and the batch tool:
// it checks the filters, writes the two filter lists, switches and binds the
// balance query, opens it and builds the heading texts. Messages go to the
// caller's `avisos`; a run that cannot go on ends with the silent abort after
// its message. The window and the batch tool give it the same filter value and
// so print the same pages.
class RelatorioSaldoProduzir {
public:
    explicit RelatorioSaldoProduzir(AvisosSaldoProduzir& avisos,
                                    const QString& databaseName = QStringLiteral("Data_Base"));

    // Runs the checks and the query for `filtro`. On return the balance
    // query is open on its first row and has at least one row.
    void executa(const FiltroSaldoProduzir& filtro);

    // Called after "Data Base não Informada!" is shown, before the run ends
    // (the window puts the focus in the base date).
    std::function<void()> aoFaltarDataBase;

    // The company selector's shown text for `codigo` among the companies that
    // Q_Empresa offers the user (it opens Q_Empresa). Nothing when the company
    // is not offered: it does not exist or the user may not see it.
    std::optional<QString> empresaOferecida(double codigo);

    // The supplier name of the filter's receiving order, as the receiving-order
    // check finds it: nothing for "0" (every order) and for an order that does
    // not belong to the company; the check's warning is the caller's.
    std::optional<QString> fornecedorOrdem(const FiltroSaldoProduzir& filtro) const;

    // The heading texts of a run that has just ended in `executa`: the filter's
    // dates in the module's short date format, the two list headings, the
    // document filter and the receiving order with `fornecedor` (the supplier
    // caption). The user and the logo are the print-time handlers' own.
    RelatorioSaldoProduzirCaptions legendas(const FiltroSaldoProduzir& filtro, const QString& empresa,
                                            const QString& fornecedor) const;

    // The document types of the filter window's list, in order (index 0 is
    // the empty item, which means every type).
    static const QStringList& tiposDocumento();

    db::Query Q_RelatorioSaldoProduzir;
    db::Query Q_Empresa;

    double vUtilizaFiltroSIF = 0;
    double vUtilizaFiltroProduto = 0;
    QString cabecalhoSIF;
    QString cabecalhoProduto;

    // The thirteen result columns, in order.
    static const QStringList& colunas();

private:
    AvisosSaldoProduzir& avisos_;

    // Rewrites filter list `chave` from the lines of `texto`; returns 1 when a
    // non-blank line was seen (even an invalid one), else 0.
    double preencheLista(int chave, const QString& texto, QString& cabecalho);
};

} // namespace korva
