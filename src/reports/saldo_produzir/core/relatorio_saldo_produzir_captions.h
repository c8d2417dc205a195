#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace korva {

// Everything the print-time handlers of report R201 read from the filter
// window and the session. The window (or the batch tool) fills it before each
// generation; texts are as the controls show them.
struct RelatorioSaldoProduzirCaptions {
    QString usuario;     // UsuarioBanco: the database user name
    QString empresa;     // company selector's shown text: "(code) name"
    QString dataInicial; // the three date edits' texts
    QString dataFinal;
    QString dataBase;
    QString cabecalhoProduto = QStringLiteral("<Todos>"); // ", "-joined codes, or "<Todos>"
    QString cabecalhoSIF = QStringLiteral("<Todos>");
    int tipoDocumentoIndice = -1; // document-type index: 0 the empty item, -1 no selection
    QString tipoDocumentoTexto;
    QString numeroDocumento;
    QString ordemRecebimento = QStringLiteral("0"); // receiving-order edit's text
    QString ordemRecebimentoFornecedor;             // lblOrdemRecebimento's caption (supplier name)
    bool subtotais = false;
    // LogotipoEmpresa: the reported company's logo, a null image when there is none.
    // Called at most once per report object; a failure is ignored.
    std::function<QImage()> logotipo;
};

// The document filter caption: "<type> - <number>", "<type> - <Todos>",
// "<Todos> - <number>" or "<Todos>".
QString textoDocumentoOrigem(const RelatorioSaldoProduzirCaptions& captions);
// The receiving-order caption: "<order> - <supplier>", or "< Todas >" for "0".
QString textoOrdemRecebimento(const RelatorioSaldoProduzirCaptions& captions);

} // namespace korva
