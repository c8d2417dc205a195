#pragma once

// The module's statements, taken from the module's own texts (lines joined
// by CR LF, as a query's text joins them).

#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/statements.h"
#include "reports/saldo_produzir/core/textos_pesquisa.h"

#include <QStringList>

#include <string>

namespace korva::dialect::test {

// Lines joined by CR LF, as a query's text joins them.
inline std::string joinedAsQueryText(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")).toStdString();
}

// Q_RelatorioSaldoProduzir, every optional block switched on.
inline const std::string balanceStatement = joinedAsQueryText(korva::textoRelatorioSaldoProduzir());

// Q_Empresa.
inline const std::string companyStatement = joinedAsQueryText(korva::textoEmpresa());

// Receiving-order search of company 1, as the window sends it.
inline const std::string receivingOrderSearch = korva::textoPesquisaOrdemRecebimento(1).toStdString();

// Receiving-order check (27 lines).
inline const std::string receivingOrderCheck = joinedAsQueryText(korva::textoOrdemRecebimento());

// Product picker.
inline const std::string productPicker = korva::textoPesquisaProduto().toStdString();

} // namespace korva::dialect::test
