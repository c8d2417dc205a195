#include "print_dialog_service.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korva {

namespace {
QtPrintDialogService gQtService;
PrintDialogService* gService = &gQtService;
} // namespace

PrintDialogService& printDialogService() { return *gService; }

ScopedPrintDialogService::ScopedPrintDialogService(PrintDialogService& service) : saved_(gService) {
    gService = &service;
}
ScopedPrintDialogService::~ScopedPrintDialogService() { gService = saved_; }

bool QtPrintDialogService::choose(QPrinter& printer, const PrintDialogRequest& request) {
    QPrintDialog dialog(&printer, request.parent);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(0, 0);
    return true;
}

} // namespace korva
