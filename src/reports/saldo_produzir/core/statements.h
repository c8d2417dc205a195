#pragma once

#include <QStringList>

namespace korva {

// Statement texts of report R201, line by line, in the host's dialect.
const QStringList& textoRelatorioSaldoProduzir();
const QStringList& textoEmpresa();

} // namespace korva
