#pragma once

#include "platform/scoped_override.h"

#include <QString>

#include <memory>

class QPrinter;

namespace korva {

// Where a report sent "straight to the printer" (no print dialog) goes. The
// Qt implementation gives the system's default printer; a test double gives a
// printer that writes a PDF file, so what was printed can be read back.
class DefaultPrinterService {
public:
    virtual ~DefaultPrinterService() = default;
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
};

// The service in use: the system's default printer unless a ScopedDefaultPrinterService is alive.
DefaultPrinterService& defaultPrinterService();

using ScopedDefaultPrinterService = ScopedService<DefaultPrinterService>;
template <> DefaultPrinterService*& ScopedService<DefaultPrinterService>::slot();

class SystemDefaultPrinterService final : public DefaultPrinterService {
public:
    std::unique_ptr<QPrinter> defaultPrinter() override;
};

// Test double: every print job becomes the PDF file `fileName` (the last job wins);
// counts the jobs handed out.
class PdfFilePrinterService final : public DefaultPrinterService {
public:
    explicit PdfFilePrinterService(QString fileName) : fileName_(std::move(fileName)) {}
    std::unique_ptr<QPrinter> defaultPrinter() override;
    int jobs() const { return jobs_; }

private:
    QString fileName_;
    int jobs_ = 0;
};

} // namespace korva
