#include "pdf_sink.h"

#include "units.h"

#include "platform/exception.h"

#include <QPageLayout>
#include <QPageSize>

namespace korva::report {

PdfSink::PdfSink(const QString& fileName, QSizeF paperMm, const QString& title)
    : file_(std::make_unique<QSaveFile>(fileName)), device_(file_.get()), writer_(device_) {
    if (!file_->open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                            .arg(fileName, file_->errorString()));
    setUp(title, paperMm);
}

PdfSink::PdfSink(QIODevice& device, QSizeF paperMm, const QString& title) : device_(&device), writer_(device_) {
    setUp(title, paperMm);
}

void PdfSink::setUp(const QString& title, QSizeF paperMm) {
    writer_.setTitle(title);
    writer_.setCreator(QStringLiteral("Korva report engine"));
    // The device unit is the layout unit (1/720 inch): pages are painted without
    // a scaling transform, which the PDF engine would otherwise write out again
    // around every single text item.
    writer_.setResolution(static_cast<int>(kUnitsPerInch));
    writer_.setPageLayout(QPageLayout(QPageSize(paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QString PdfSink::target() const { return file_ ? file_->fileName() : QStringLiteral("output"); }

PdfSink::~PdfSink() {
    if (painter_.isActive()) painter_.end();
    // file_ is not committed unless finish() ran: QSaveFile drops the partial file.
}

void PdfSink::addPage(Page page) {
    if (pages_ == 0) {
        if (!painter_.begin(&writer_))
            throw Exception(QStringLiteral("Cannot start the PDF file \"%1\"").arg(target()));
    } else {
        writer_.newPage();
    }
    pagePainter_.paint(painter_, page, writer_.resolution());
    ++pages_;
}

void PdfSink::finish() {
    if (finished_) return;
    if (pages_ == 0 && !painter_.begin(&writer_)) // an empty document still gets one blank page
        throw Exception(QStringLiteral("Cannot start the PDF file \"%1\"").arg(target()));
    painter_.end();
    if (file_ && !file_->commit())
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                            .arg(file_->fileName(), file_->errorString()));
    finished_ = true;
}

} // namespace korva::report
