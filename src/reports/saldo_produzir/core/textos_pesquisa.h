#pragma once

#include <QString>

namespace korva {

// The receiving-order search of the R201 window: the orders of company
// `codigoEmpresa`, newest first. The code is a whole number, written into the
// text as the search dialogs take one statement text.
QString textoPesquisaOrdemRecebimento(double codigoEmpresa);
// The product picker's statement: code and description of every product.
QString textoPesquisaProduto();

} // namespace korva
