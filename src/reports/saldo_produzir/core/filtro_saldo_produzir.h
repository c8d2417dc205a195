#pragma once

#include "platform/date_time.h"

#include <QString>

namespace korva {

// What a user asks of report R201: the filter window's controls, or the batch
// tool's arguments.
struct FiltroSaldoProduzir {
    double codigoEmpresa = 0;
    DateTime dataInicial;
    DateTime dataFinal;
    DateTime dataBase;                              // zero or less: not given
    QString produtos;                               // one product code per line, as typed
    QString sifs;                                   // one SIF number per line, as typed
    QString tipoDocumento;                          // empty: every document type
    QString numeroDocumento;                        // blank: every document number
    QString ordemRecebimento = QStringLiteral("0"); // "0": every receiving order; else only that order
    bool subtotais = false;                         // per-product subtotals
};

} // namespace korva
