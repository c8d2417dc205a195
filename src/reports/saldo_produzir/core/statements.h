#pragma once

#include <QStringList>

namespace korva {

// Statement texts of report R201, line by line, in the host's dialect.
const QStringList& textoRelatorioSaldoProduzir();
const QStringList& textoEmpresa();

// The optional blocks of the balance statement, each named after the filter
// that switches it on (and binding a parameter of the same name). No name
// ends another, so their markers never mix.
const QStringList& blocosRelatorioSaldoProduzir();

} // namespace korva
