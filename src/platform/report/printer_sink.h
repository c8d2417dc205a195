#pragma once

#include "page_painter.h"
#include "page_sink.h"

#include <QPainter>

class QPrinter;

namespace korva::report {

// Paints each page on a printer as it arrives and drops it. The printer
// belongs to the caller (it has been through the print dialog). If generation
// fails before finish(), the destructor aborts the print job.
class PrinterSink final : public PageSink {
public:
    explicit PrinterSink(QPrinter& printer);
    ~PrinterSink() override;
    PrinterSink(const PrinterSink&) = delete;
    PrinterSink& operator=(const PrinterSink&) = delete;

    void addPage(Page page) override;
    void finish() override;

private:
    QPrinter& printer_;
    QPainter painter_;
    PagePainter pagePainter_;
    int pages_ = 0;
    bool finished_ = false;
};

} // namespace korva::report
