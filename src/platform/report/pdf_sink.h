#pragma once

#include "page_painter.h"
#include "page_sink.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace korva::report {

// Paints each page into a PDF file as it arrives and drops it. The file
// appears only when finish() succeeds: if generation fails half-way, the
// destructor discards the partial output and any earlier file stays as it was.
class PdfSink final : public PageSink {
public:
    // Throws korva::Exception when the file cannot be opened for writing.
    PdfSink(const QString& fileName, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    ~PdfSink() override;
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    void addPage(Page page) override;
    void finish() override;
    int pageCount() const { return pages_; }

private:
    QSaveFile file_;     // declared first: destroyed last, after the painter has flushed into it
    QPdfWriter writer_;
    QPainter painter_;
    PagePainter pagePainter_;
    int pages_ = 0;
    bool finished_ = false;
};

} // namespace korva::report
