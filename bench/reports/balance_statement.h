// The balance statement of report R201 (every optional block off), translated
// for one engine: as written, what the benchmarks run beside the report, or
// the report's equivalent shape, to study its plan in the engines' shells.
#pragma once

#include "library/blocos_sql.h"
#include "platform/db/dialect/translator.h"
#include "reports/saldo_produzir/core/forma_saldo_produzir.h"
#include "reports/saldo_produzir/core/statements.h"
#include "schema/host_profile.h"

#include <QByteArray>

namespace korva::bench {

// The statement as written, or (shape) the equivalent the report runs.
inline QByteArray balanceStatement(dialect::Target target, bool shape = false) {
    const QStringList& linhas = shape ? formaRelatorioSaldoProduzir(target) : textoRelatorioSaldoProduzir();
    const QString texto = alternaBlocosTexto(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                             blocosRelatorioSaldoProduzir(), false);
    return QByteArray::fromStdString(
        dialect::translate(texto.toStdString(), target, schema::hostCatalog()).statements.front().sql);
}

} // namespace korva::bench
