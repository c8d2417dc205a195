/*
 * Supplies the printer for reports sent without a dialog through a global, swappable service
 * pointer. The system service returns a high-resolution QPrinter for the default device, and the
 * PDF double sets the same kind of printer to write its file.
 */
#include "default_printer.h"

#include <QPrinter>

namespace korva {

namespace {
SystemDefaultPrinterService gSystemPrinter;
DefaultPrinterService* gPrinter = &gSystemPrinter;
} // namespace

DefaultPrinterService& defaultPrinterService() { return *gPrinter; }

template <> DefaultPrinterService*& ScopedService<DefaultPrinterService>::slot() { return gPrinter; }

std::unique_ptr<QPrinter> SystemDefaultPrinterService::defaultPrinter() {
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> PdfFilePrinterService::defaultPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName_);
    // The count rises as soon as a printer is handed out, whether or not anything is then printed
    // on it.
    ++jobs_;
    return printer;
}

} // namespace korva
