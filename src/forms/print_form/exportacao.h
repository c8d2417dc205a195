#pragma once

#include <QString>

namespace korva {

namespace db {
class Query;
}
namespace report {
class DataSource;
class Report;
} // namespace report

// The print-form base's export services. They need no window: they talk to
// the user through the message-box service and start other programs through
// the program launcher.
namespace exportacao {

// Spreadsheet of the first NumeroTotalColunas fields (0: all) of the open
// query, as the automation export wrote it: a header of field names, each
// value as a number when its text reads as a number under the module's
// format settings, else as a date when it reads as a date, else as text;
// column widths grow to fit names (+3) and values (+10). An existing file
// is replaced only after the overwrite question is answered Yes. Shows the
// hourglass while writing and "Relatório exportado com sucesso" at the end.
// Errors pass to the caller (the hourglass restored, an existing file kept).
void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

// Spreadsheet with typed cells in the sheet "Relatório" plus an empty sheet
// (see writeTypedWorkbook), then the offer to open it. Any failure is shown
// as "Erro ao Gerar Arquivo! ..." followed by its reason, and not raised.
void exportar_excel2(db::Query& Q_Registro, const QString& caminho);

// The report printed into a PDF file after the overwrite question; errors
// of the report engine pass to the caller and leave an existing file as it was.
void exportar_pdf(report::Report& ppRelatorio, report::DataSource& Data, const QString& caminho);

// Opens a saved spreadsheet with the desktop's spreadsheet program; when
// none can be started, warns ".:: Advertência ::." and returns.
void AbrePlanilha(const QString& caminho);

// The desktop's program for the file (xdg-open), then an office suite's
// spreadsheet (soffice --calc); each answers whether it started.
bool AbrePlanilhaExcel(const QString& caminho);
bool AbrePlanilhaOpenOffice(const QString& caminho);

// True when `caminho` does not exist or the user agrees to overwrite it.
bool confirmaSobrescrita(const QString& caminho);

} // namespace exportacao
} // namespace korva
