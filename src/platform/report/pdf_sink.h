#pragma once

#include "page_painter.h"
#include "page_sink.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

namespace korva::report {

// Paints each page into a PDF as it arrives and drops it. Written to a file
// name, the file appears only when finish() succeeds: if generation fails
// half-way, the destructor discards the partial output and any earlier file
// stays as it was. Written to a device, the bytes go to it as they are made
// and the device's owner decides what a failure leaves behind.
class PdfSink final : public PageSink {
public:
    // Throws korva::Exception when the file cannot be opened for writing.
    PdfSink(const QString& fileName, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    // Writes into `device`, which is open for writing and outlives the sink.
    PdfSink(QIODevice& device, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    ~PdfSink() override;
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    void addPage(Page page) override;
    void finish() override;
    int pageCount() const { return pages_; }

private:
    void setUp(const QString& title, QSizeF paperMm);
    QString target() const;

    // Declared first: destroyed last, after the painter has flushed into them.
    std::unique_ptr<QSaveFile> file_; // only when writing to a file name
    QIODevice* device_;
    QPdfWriter writer_;
    QPainter painter_;
    PagePainter pagePainter_;
    int pages_ = 0;
    bool finished_ = false;
};

} // namespace korva::report
