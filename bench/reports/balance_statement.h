// The balance statement of report R201 as written (both optional blocks off),
// translated for one engine: what the benchmarks run beside the report.
#pragma once

#include "library/blocos_sql.h"
#include "platform/db/dialect/translator.h"
#include "reports/saldo_produzir/core/statements.h"
#include "schema/host_profile.h"

#include <QByteArray>

namespace korva::bench {

inline QByteArray balanceStatementAsWritten(dialect::Target target) {
    const QString texto =
        alternaBlocosTexto(textoRelatorioSaldoProduzir().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                           {QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_DOC")}, false);
    return QByteArray::fromStdString(
        dialect::translate(texto.toStdString(), target, schema::hostCatalog()).statements.front().sql);
}

} // namespace korva::bench
