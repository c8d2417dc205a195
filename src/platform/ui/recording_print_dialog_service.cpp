#include "recording_print_dialog_service.h"

#include <QPrinter>

namespace korva {

bool RecordingPrintDialogService::choose(QPrinter& printer, const PrintDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return false;
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.accept) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.pdfFile);
    printer.setFromTo(answer.fromPage, answer.toPage);
    return true;
}

} // namespace korva
