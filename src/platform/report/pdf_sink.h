#pragma once

#include "cairo_pdf_document.h"
#include "page_sink.h"

#include <QByteArray>
#include <QIODevice>
#include <QSizeF>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace korva::output {
class OutputTarget;
}

namespace korva::report {

// Writes the pages into a PDF as they arrive; fonts go in as subsets of the
// glyphs used. The caller's thread turns each page's text into placed glyphs;
// cairo draws them on a writer thread of the sink's own, a few pages behind
// the layout, so a long report's layout (and the query feeding it) and its
// drawing share the machine's cores; the queue between them is short, so
// memory stays flat. The device is written only from the caller's thread, in
// addPage() and finish().
//
// Written to a file name, the file is opened as output::openFileOutput opens
// it and appears only when finish() succeeds: if generation fails half-way,
// the destructor discards the partial output and any earlier file stays as it
// was. Written to a device, the bytes go to it as they are made and the
// device's owner decides what a failure leaves behind.
class PdfSink final : public PageSink {
public:
    // Throws korva::Exception naming the file when it cannot be written (a
    // folder that is missing or not writable, a write-protected file, a directory).
    PdfSink(const QString& fileName, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    // Writes into `device`, which is open for writing and outlives the sink.
    PdfSink(QIODevice& device, QSizeF paperMm, const QString& title = QStringLiteral("Report"));
    ~PdfSink() override;
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    // Both throw korva::Exception with the reason when the PDF cannot be made,
    // including a failure of a page handed over before.
    void addPage(Page page) override;
    void finish() override;
    int pageCount() const { return pages_; }

private:
    void start(QSizeF paperMm, const QString& title);
    void draw(); // the writer thread
    void handOver(QByteArray& bytes);
    void writeOut(const QByteArray& bytes);
    [[noreturn]] void rethrow(const std::exception_ptr& failure) const;
    QString target() const;

    std::unique_ptr<output::OutputTarget> file_; // only when writing to a file name
    QIODevice* device_ = nullptr;
    CairoPagePainter painter_;                   // the caller's thread's; its fonts outlive the document
    std::unique_ptr<CairoPdfDocument> document_; // the writer thread's while it runs

    std::mutex mutex_; // guards the members up to the thread
    std::condition_variable changed_;
    std::deque<CairoDrawing> queue_; // prepared, not yet drawn
    QByteArray made_;                // drawn, not yet on the device
    std::exception_ptr failure_;     // the writer's, once it failed
    bool closing_ = false;           // no more pages: the writer ends the document
    bool abandoned_ = false;         // the sink goes without finish(): the writer stops

    std::thread writer_;
    int pages_ = 0;
    bool finished_ = false;
};

} // namespace korva::report
