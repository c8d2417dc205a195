#include "pdf_sink.h"

#include "units.h"

#include "platform/exception.h"

#include <cairo-pdf.h>

#include <cmath>

namespace korva::report {

namespace {

constexpr qsizetype kBufferBytes = 256 * 1024;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;

} // namespace

PdfSink::PdfSink(const QString& fileName, QSizeF paperMm, const QString& title)
    : file_(std::make_unique<QSaveFile>(fileName)), device_(file_.get()) {
    if (!file_->open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                            .arg(fileName, file_->errorString()));
    setUp(title, paperMm);
}

PdfSink::PdfSink(QIODevice& device, QSizeF paperMm, const QString& title) : device_(&device) {
    setUp(title, paperMm);
}

void PdfSink::setUp(const QString& title, QSizeF paperMm) {
    buffer_.reserve(kBufferBytes);
    pagePoints_ = paperMm * kPointsPerMm;
    surface_.reset(cairo_pdf_surface_create_for_stream(&PdfSink::write, this, pagePoints_.width(),
                                                       pagePoints_.height()));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Korva report engine");
    cr_.reset(cairo_create(surface_.get()));
    checkStatus();
}

PdfSink::~PdfSink() {
    // Without finish() the surface still writes its end on destruction, but a
    // file is not committed: QSaveFile drops the partial file.
    cr_.reset();
    surface_.reset();
    if (pages_ > 0) flushBuffer(); // a device has had the rest already
}

QString PdfSink::target() const { return file_ ? file_->fileName() : QStringLiteral("output"); }

cairo_status_t PdfSink::write(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PdfSink*>(closure);
    if (!sink->writeError_.isEmpty()) return CAIRO_STATUS_WRITE_ERROR;
    sink->buffer_.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    if (sink->buffer_.size() >= kBufferBytes) sink->flushBuffer();
    return sink->writeError_.isEmpty() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void PdfSink::flushBuffer() {
    if (buffer_.isEmpty() || !writeError_.isEmpty()) return;
    if (device_->write(buffer_) != buffer_.size())
        writeError_ = device_->errorString().isEmpty() ? QStringLiteral("write failed") : device_->errorString();
    buffer_.clear();
}

void PdfSink::checkStatus() {
    if (!writeError_.isEmpty())
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(target(), writeError_));
    cairo_status_t status = surface_ ? cairo_surface_status(surface_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS && cr_) status = cairo_status(cr_.get());
    if (status != CAIRO_STATUS_SUCCESS)
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                            .arg(target(), QString::fromUtf8(cairo_status_to_string(status))));
}

void PdfSink::addPage(Page page) {
    if (finished_) throw Exception(QStringLiteral("The PDF file \"%1\" is already finished").arg(target()));
    const QSizeF size = page.size.isValid() ? page.size * kPointsPerUnit : pagePoints_;
    if (std::abs(size.width() - pagePoints_.width()) > 1e-3 || std::abs(size.height() - pagePoints_.height()) > 1e-3) {
        pagePoints_ = size;
        cairo_pdf_surface_set_size(surface_.get(), size.width(), size.height());
    }
    painter_.paint(cr_.get(), page);
    cairo_show_page(cr_.get());
    ++pages_;
    checkStatus();
}

void PdfSink::finish() {
    if (finished_) return;
    if (pages_ == 0) cairo_show_page(cr_.get()); // an empty document still gets one blank page
    checkStatus();
    cr_.reset();
    cairo_surface_finish(surface_.get());
    flushBuffer();
    checkStatus();
    surface_.reset();
    if (file_ && !file_->commit())
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2")
                            .arg(file_->fileName(), file_->errorString()));
    finished_ = true;
}

} // namespace korva::report
