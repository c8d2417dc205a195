#pragma once

#include "platform/scoped_override.h"

#include <QString>

class QPrinter;
class QWidget;

namespace korva {

struct PrintDialogRequest {
    int minPage = 1; // pages the user may choose from
    int maxPage = 1;
    QWidget* parent = nullptr;
    // The file offered for printing to a file; empty: printToFileOffer of the
    // printer's document name.
    QString outputFile;
};

// The file the print dialog offers when the user prints to a file: the
// document's name ("Report" when it has none) with ".pdf", in the user's
// documents folder (the XDG documents folder), or in the home folder when
// that folder does not exist.
QString printToFileOffer(const QString& documentName);

// Shows the print dialog for a printer. Windows print only through this
// service, so tests can choose a page range (and print into a PDF file that
// they read back) without a person at the dialog.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // True when the user chose to print. The printer then carries the choice:
    // printer or output file, copies, and the page range as fromPage() and
    // toPage() (both 0 for every page). A printer without an output file is
    // offered the request's file for printing to a file, and keeps none when
    // the user cancels.
    virtual bool choose(QPrinter& printer, const PrintDialogRequest& request) = 0;
};

// The service in use: the Qt print dialog unless a ScopedPrintDialogService is alive.
PrintDialogService& printDialogService();

using ScopedPrintDialogService = ScopedService<PrintDialogService>;
template <> PrintDialogService*& ScopedService<PrintDialogService>::slot();

// The Qt implementation: a modal QPrintDialog.
class QtPrintDialogService final : public PrintDialogService {
public:
    bool choose(QPrinter& printer, const PrintDialogRequest& request) override;
};

} // namespace korva
