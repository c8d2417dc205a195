/*
 * Prints pages as they arrive: the first begins painting on the printer, each later one asks for a
 * new page, and finish ends the painter; destruction before finish aborts the job.
 */
#include "printer_sink.h"

#include "platform/exception.h"

#include <QPrinter>

namespace korva::report {

PrinterSink::PrinterSink(QPrinter& printer) : printer_(printer) {
    // Pages carry their own margins, so the printer draws from the paper's corner.
    printer_.setFullPage(true);
}

PrinterSink::~PrinterSink() {
    if (painter_.isActive()) {
        if (!finished_) printer_.abort();
        painter_.end();
    }
}

void PrinterSink::addPage(Page page) {
    if (pages_ == 0) {
        if (!painter_.begin(&printer_))
            throw Exception(QStringLiteral("Cannot start printing on \"%1\"").arg(printer_.printerName()));
    } else if (!printer_.newPage()) {
        throw Exception(QStringLiteral("The printer \"%1\" refused a new page").arg(printer_.printerName()));
    }
    // The printer's resolution serves as deviceDpi, so layout units are scaled to printer dots.
    pagePainter_.paint(painter_, page, printer_.resolution());
    ++pages_;
}

void PrinterSink::finish() {
    if (finished_) return;
    if (painter_.isActive()) painter_.end();
    finished_ = true;
}

} // namespace korva::report
