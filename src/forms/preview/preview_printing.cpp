/*
 * Sets up a high-resolution printer from the preview's first page, lets the user choose through
 * the print dialog service, and paints the chosen page range from the kept pages.
 */
#include "preview_printing.h"

#include "preview_pages.h"

#include "platform/report/printer_sink.h"
#include "platform/report/units.h"
#include "platform/ui/print_dialog_service.h"
#include "platform/ui/wait_cursor.h"

#include <QPrinter>

#include <algorithm>

namespace korva {

void printPreviewPages(const PreviewPages& pages, const QString& documentName, QWidget* dialogParent) {
    if (pages.empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // Layout units are converted to millimetres for the paper size.
    const QSizeF paper = pages.pageSize(1) / report::kUnitsPerMm;
    const bool landscape = paper.width() > paper.height();
    // A landscape page is given as its portrait size plus the Landscape orientation. For example,
    // 297×210 mm becomes a 210×297 page printed landscape.
    printer.setPageSize(QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Zero margins, since the pages carry their own placement.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintDialogRequest request;
    request.maxPage = pages.count();
    request.parent = dialogParent;
    request.outputFile = printToFileOffer(documentName); // the report's own file in the documents folder
    if (!printDialogService().choose(printer, request)) return;

    int first = printer.fromPage();
    int last = printer.toPage();
    // A from and to of 0 means no range was chosen, so every page is printed.
    if (first == 0 && last == 0) {
        first = 1;
        last = pages.count();
    }
    // Clamps the range to the pages actually kept.
    first = std::max(first, 1);
    last = std::min(last, pages.count());
    const WaitCursor hourglass;
    report::PrinterSink sink(printer);
    // Each page is unpacked through the pages' cache as it is printed.
    for (int page = first; page <= last; ++page) sink.addPage(*pages.page(page));
    sink.finish();
}

} // namespace korva
