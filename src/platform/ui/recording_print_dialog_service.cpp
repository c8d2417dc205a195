#include "recording_print_dialog_service.h"

#include <QPrinter>

namespace korva {

bool RecordingPrintDialogService::choose(QPrinter& printer, const PrintDialogRequest& request) {
    PrintDialogRequest seen = request; // with the file the dialog would offer
    // An empty requested file is replaced by the name the real dialog would offer, so tests can
    // check that name.
    if (seen.outputFile.isEmpty()) seen.outputFile = printToFileOffer(printer.docName());
    requests_.push_back(seen);
    if (answers_.empty()) return false;
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.accept) return false;
    // The PDF format is set before the file name, so the scripted file is where the output lands.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.pdfFile);
    printer.setFromTo(answer.fromPage, answer.toPage);
    return true;
}

} // namespace korva
