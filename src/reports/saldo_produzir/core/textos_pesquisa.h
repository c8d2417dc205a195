#pragma once

#include <QString>

namespace korva {

// The receiving-order search of the R201 window: the orders of company
// `codigoEmpresa`, newest first. The code is a whole number, written into the
// text as the search dialogs take one statement text.
QString textoPesquisaOrdemRecebimento(double codigoEmpresa);
// The product picker's statement: code and description of every product.
QString textoPesquisaProduto();
// The SIF search: every SIF number the receiving orders of company
// :codigo_empresa carry (a tracked item's own, else the supplier's, as the
// report filters them), one row each with how many orders carry it. The SIF
// is text, so any search of the dialog compares it on every engine, under a
// mixed-case title, which the server's translation keeps quoted.
QString textoPesquisaSif();

} // namespace korva
