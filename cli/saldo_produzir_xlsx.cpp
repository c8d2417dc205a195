/*
 * Sets up the typed workbook export for R201: the columns come from
 * RelatorioSaldoProduzir::colunas(), the five weight columns get a three-decimal format and no
 * empty sheet is appended; the rows go into `output`, and writeTypedWorkbook's count is returned.
 */
#include "saldo_produzir_xlsx.h"

#include "platform/xlsx/typed_workbook.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"

namespace korva::cli {

int saldoProduzirXlsx(db::Query& linhas, output::OutputTarget& output, const std::function<void(qint64)>& rowWritten) {
    TypedWorkbookOptions options;
    options.rowWritten = rowWritten;
    options.fields = RelatorioSaldoProduzir::colunas();
    options.appendEmptySheet = false;
    const QString peso = QStringLiteral("#,##0.000");
    for (const char* coluna : {"RECEBIDO", "EXPEDIDO", "PESO", "PRODUZIDO", "APRODUZIR"})
        options.numberFormats.insert(QString::fromLatin1(coluna), peso);
    return writeTypedWorkbook(linhas, output, options);
}

} // namespace korva::cli
