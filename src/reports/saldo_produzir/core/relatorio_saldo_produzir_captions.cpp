/*
 * Builds the two filter captions that the R201 heading prints, from a filled captions value.
 */
#include "relatorio_saldo_produzir_captions.h"

namespace korva {

QString textoDocumentoOrigem(const RelatorioSaldoProduzirCaptions& c) {
    // Index 0 and -1 both mean no type; e.g. type "NF" with number " 12 " gives "NF - 12".
    const bool tipo = c.tipoDocumentoIndice > 0;
    const QString numero = c.numeroDocumento.trimmed();
    QString todos = QStringLiteral("<Todos>");
    if (tipo) return c.tipoDocumentoTexto + QStringLiteral(" - ") + (numero.isEmpty() ? todos : numero);
    if (!numero.isEmpty()) return QStringLiteral("<Todos> - ") + numero;
    return todos;
}

QString textoOrdemRecebimento(const RelatorioSaldoProduzirCaptions& c) {
    if (c.ordemRecebimento == QStringLiteral("0")) return QStringLiteral("< Todas >");
    return c.ordemRecebimento + QStringLiteral(" - ") + c.ordemRecebimentoFornecedor;
}

} // namespace korva
