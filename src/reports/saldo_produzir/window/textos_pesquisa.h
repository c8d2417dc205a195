#pragma once

#include <QString>

namespace korva {

// The receiving-order search of the R201 window, up to "p.codigo_empresa = ":
// the caller appends the company code and the order clause.
QString textoPesquisaOrdemRecebimento();
// The product picker's statement: code and description of every product.
QString textoPesquisaProduto();

} // namespace korva
