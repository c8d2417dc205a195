#include "print_dialog_service.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace korva {

namespace {
QtPrintDialogService gQtService;
PrintDialogService* gService = &gQtService;
} // namespace

PrintDialogService& printDialogService() { return *gService; }

template <> PrintDialogService*& ScopedService<PrintDialogService>::slot() { return gService; }

QString printToFileOffer(const QString& documentName) {
    const QString name = documentName.trimmed().isEmpty() ? QStringLiteral("Report") : documentName.trimmed();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
    return folder.filePath(name + QStringLiteral(".pdf"));
}

bool QtPrintDialogService::choose(QPrinter& printer, const PrintDialogRequest& request) {
    // Qt's dialog shows the printer's output file in its file box, and offers
    // a file in the working or home folder when there is none. A file name
    // also turns the printer to PDF: the format goes back, so a printer stays
    // the one chosen, and a cancelled dialog leaves the printer as it was.
    const bool offered = printer.outputFileName().isEmpty();
    const QPrinter::OutputFormat format = printer.outputFormat();
    if (offered) {
        printer.setOutputFileName(request.outputFile.isEmpty() ? printToFileOffer(printer.docName())
                                                               : request.outputFile);
        printer.setOutputFormat(format);
    }
    QPrintDialog dialog(&printer, request.parent);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) {
        if (offered) {
            printer.setOutputFileName(QString());
            printer.setOutputFormat(format);
        }
        return false;
    }
    if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(0, 0);
    return true;
}

} // namespace korva
