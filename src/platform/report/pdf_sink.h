#pragma once

#include "page_sink.h"

#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;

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
    int pageCount() const;

private:
    struct Impl; // cairo and the writer thread, out of this header
    std::unique_ptr<Impl> impl_;
};

} // namespace korva::report
