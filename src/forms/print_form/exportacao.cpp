/*
 * Exports report data to files and opens them. exportar_excel writes a query's rows into a
 * spreadsheet, choosing number, date or text for each cell by how its text parses. exportar_excel2
 * hands the query to writeTypedWorkbook and then offers to open the file, and exportar_pdf renders
 * a report into a PDF sink. Both exportar_excel and exportar_pdf ask confirmaSobrescrita first and
 * return without writing when the user declines. AbrePlanilha tries the desktop's default handler
 * for workbooks, then soffice, and warns when neither starts.
 */
#include "exportacao.h"

#include "platform/xlsx/typed_workbook.h"

#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_sink.h"
#include "platform/ui/message_dialog_texts.h"
#include "platform/ui/program_launcher.h"
#include "platform/ui/wait_cursor.h"
#include "platform/xlsx/workbook.h"

#include <QFileInfo>

#include <vector>

namespace korva::exportacao {

namespace {

const QString kExportado = QStringLiteral("Relatório exportado com sucesso");

// Default column width of a new sheet, in characters.
constexpr double kLarguraPadrao = 8.43;

// A value counts as a number when strToFloat parses it under the module's format settings; only
// the conversion error is caught, so any other failure passes to the caller.
bool isNumberText(const QString& text) {
    try {
        strToFloat(text, moduleFormatSettings());
        return true;
    } catch (const EConvertError&) { return false; }
}

bool isDateText(const QString& text) {
    try {
        strToDateTime(text, moduleFormatSettings());
        return true;
    } catch (const EConvertError&) { return false; }
}

} // namespace

// A missing file needs no question. Otherwise No is the default button, so pressing Enter keeps
// the existing file.
bool confirmaSobrescrita(const QString& caminho) {
    if (!QFileInfo::exists(caminho)) return true;
    return showStandardMessage(
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               MessageIcon::Warning, MessageButton::Yes | MessageButton::No, MessageButton::No) == MessageButton::Yes;
}

void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
    if (!confirmaSobrescrita(caminho)) return;
    // A count of 0 means every field. A negative count, or more columns than the query has, is
    // refused before any workbook is created.
    if (NumeroTotalColunas < 0 || NumeroTotalColunas > Q_Registro.fieldCount())
        throw Exception(QStringLiteral("Exportar: %1 colunas pedidas, a consulta tem %2")
                            .arg(NumeroTotalColunas)
                            .arg(Q_Registro.fieldCount()));
    const int colunas = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    {
        xlsx::Workbook book(caminho);
        xlsx::Worksheet sheet = book.addWorksheet();
        // Every column starts at the default width, and alarga only ever widens it.
        std::vector<double> largura(static_cast<std::size_t>(colunas), kLarguraPadrao);
        // alarga sets column i to the text's length plus folga only when its current width is
        // smaller than that length. For example, a 12-character value in a column at 8.43 sets 22,
        // and a later 15-character value leaves it at 22.
        auto alarga = [&](int i, qsizetype comprimento, int folga) {
            double& w = largura[static_cast<std::size_t>(i)];
            if (w < static_cast<double>(comprimento)) {
                w = static_cast<double>(comprimento + folga);
                sheet.setColumnWidth(i, w);
            }
        };

        // The query is rewound so the export always starts at its first row, wherever the cursor
        // was left.
        Q_Registro.first();
        const WaitCursor hourglass;
        // Rows go out in order, so the header is written before the first row's values.
        if (!Q_Registro.eof()) {
            for (int i = 0; i < colunas; ++i) {
                const QString nome = Q_Registro.field(i).name();
                alarga(i, nome.size(), 3);
                sheet.writeString(0, i, nome);
            }
        }
        // Sheet row j starts at 1, below the header, and advances with the cursor until eof.
        for (int j = 1; !Q_Registro.eof(); ++j, Q_Registro.next()) {
            for (int i = 0; i < colunas; ++i) {
                const db::Field campo = Q_Registro.field(i);
                const QString texto = campo.asString();
                // Null fields never widen their column.
                if (!campo.isNull()) alarga(i, texto.size(), 10);
                // The number test runs first, so text that would parse both as a number and as a
                // date is written as a number.
                if (isNumberText(texto)) {
                    sheet.writeNumber(j, i, campo.asFloat());
                } else if (isDateText(texto)) {
                    const DateTime valor = campo.asDateTime();
                    // A value with no time of day gets the date-only format.
                    sheet.writeDateTime(j, i, valor,
                                        valor.isMidnight() ? QStringLiteral("dd/mm/yyyy")
                                                           : QStringLiteral("dd/mm/yyyy hh:mm:ss"));
                } else {
                    sheet.writeString(j, i, texto);
                }
            }
        }
        book.save();
    } // the hourglass goes before the message
    showStandardMessage(kExportado, MessageIcon::Information);
}

void exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    try {
        writeTypedWorkbook(Q_Registro, caminho);
        // Yes is the default button, so Enter opens the new spreadsheet.
        if (showMessage(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                        QStringLiteral(".:: Processo Concluído ::."), MessageIcon::Question,
                        MessageButton::Yes | MessageButton::No, MessageButton::Yes) == MessageButton::Yes)
            AbrePlanilha(caminho);
    } catch (const std::exception& e) {
        // The reason, which names the file, follows the message: without it
        // the user could not tell a full disk from a folder that refuses files.
        showStandardMessage(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                           "Office ou OpenOffice.\r\n\r\n") +
                                QString::fromUtf8(e.what()),
                            MessageIcon::Information);
    }
}

void exportar_pdf(report::Report& ppRelatorio, report::DataSource& Data, const QString& caminho) {
    if (!confirmaSobrescrita(caminho)) return;
    {
        // The sink lives in this block, so it is closed before the success message appears. It
        // takes the report's paper size and document name.
        report::PdfSink sink(caminho, ppRelatorio.page().paperMm(), ppRelatorio.documentName());
        report::generate(ppRelatorio, Data, sink);
    }
    showStandardMessage(kExportado, MessageIcon::Information);
}

bool AbrePlanilhaExcel(const QString& caminho) {
    // Only when the desktop names a program for workbooks: xdg-open itself
    // starts whatever the file is, so its start says nothing.
    ProgramLauncher& launcher = programLauncher();
    // Without xdg-open there is no desktop handler to try, so the caller moves on to soffice.
    if (!launcher.available(QStringLiteral("xdg-open"))) return false;
    const QString programa =
        launcher.query(QStringLiteral("xdg-mime"),
                       {QStringLiteral("query"), QStringLiteral("default"),
                        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    // An empty answer from xdg-mime means no default program for workbooks, which counts as not
    // started.
    if (programa.isEmpty()) return false;
    // An absolute path starts with "/", so no file name reads as an option.
    return launcher.startDetached(QStringLiteral("xdg-open"), {QFileInfo(caminho).absoluteFilePath()});
}

bool AbrePlanilhaOpenOffice(const QString& caminho) {
    ProgramLauncher& launcher = programLauncher();
    // soffice must be on the path; otherwise this answers false without trying to start it.
    if (!launcher.available(QStringLiteral("soffice"))) return false;
    return launcher.startDetached(QStringLiteral("soffice"),
                                  {QStringLiteral("--calc"), QFileInfo(caminho).absoluteFilePath()});
}

void AbrePlanilha(const QString& caminho) {
    // soffice is tried only when the desktop handler did not start.
    if (AbrePlanilhaExcel(caminho) || AbrePlanilhaOpenOffice(caminho)) return;
    showMessage(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                               "Verifique se algum destes softwares estão instalado!"),
                QStringLiteral(".:: Advertência ::."), MessageIcon::Warning);
}

} // namespace korva::exportacao
