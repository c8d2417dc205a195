#pragma once

#include "cairo_handles.h"
#include "cairo_page_painter.h"
#include "page_sink.h"

#include <QIODevice>
#include <QSaveFile>
#include <QSizeF>
#include <QString>

#include <memory>

namespace korva::report {

// Writes each page into a PDF as it arrives and drops it; fonts go in as
// subsets of the glyphs used. Written to a file name, the file appears only
// when finish() succeeds: if generation fails half-way, the destructor
// discards the partial output and any earlier file stays as it was. Written
// to a device, the bytes go to it as they are made and the device's owner
// decides what a failure leaves behind.
class PdfSink final : public PageSink {
public:
    // Throws korva::Exception when the file cannot be opened for writing.
    PdfSink(const QString& fileName, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    // Writes into `device`, which is open for writing and outlives the sink.
    PdfSink(QIODevice& device, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    ~PdfSink() override;
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    // Both throw korva::Exception with the reason when the PDF cannot be made.
    void addPage(Page page) override;
    void finish() override;
    int pageCount() const { return pages_; }

private:
    void setUp(const QString& title, QSizeF paperMm);
    QString target() const;
    void checkStatus();
    void flushBuffer();
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    // Declared first: destroyed last, after cairo has written its end into them.
    std::unique_ptr<QSaveFile> file_; // only when writing to a file name
    QIODevice* device_;
    QByteArray buffer_;    // cairo writes in small pieces; the device gets large ones
    QString writeError_;   // the device's reason, once a write failed
    QSizeF pagePoints_;    // the current page size given to the PDF surface
    CairoPagePainter painter_;
    CairoSurface surface_;
    CairoContext cr_;
    int pages_ = 0;
    bool finished_ = false;
};

} // namespace korva::report
