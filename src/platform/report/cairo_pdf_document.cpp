/*
 * Writes a PDF through cairo's PDF surface. The constructor opens a surface whose write callback
 * appends each chunk to output_, addPage paints a prepared drawing and ends its page, and finish
 * closes the document. Each step checks the surface and context status and throws on failure.
 */
#include "cairo_pdf_document.h"

#include "units.h"

#include "platform/exception.h"

#include <cairo-pdf.h>

#include <cmath>

namespace korva::report {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;

} // namespace

// pagePoints_ is set in the initialiser list because the surface takes the first page's size from
// it.
CairoPdfDocument::CairoPdfDocument(QSizeF paperMm, const QString& title) : pagePoints_(paperMm * kPointsPerMm) {
    surface_.reset(
        cairo_pdf_surface_create_for_stream(&CairoPdfDocument::write, this, pagePoints_.width(), pagePoints_.height()));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Korva report engine");
    cr_.reset(cairo_create(surface_.get()));
    checkStatus();
}

// Without finish() the surface still writes its end into output() here.
CairoPdfDocument::~CairoPdfDocument() = default;

// The closure is the document, passed as this at creation, so every chunk cairo writes lands in
// output_.
cairo_status_t CairoPdfDocument::write(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<CairoPdfDocument*>(closure)->output_.append(reinterpret_cast<const char*>(data),
                                                            static_cast<qsizetype>(length));
    return CAIRO_STATUS_SUCCESS;
}

void CairoPdfDocument::checkStatus() const {
    cairo_status_t status = surface_ ? cairo_surface_status(surface_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS && cr_) status = cairo_status(cr_.get());
    if (status != CAIRO_STATUS_SUCCESS)
        throw Exception(
            QStringLiteral("The PDF writer failed: %1").arg(QString::fromUtf8(cairo_status_to_string(status))));
}

void CairoPdfDocument::addPage(const CairoDrawing& page) {
    // An invalid drawing size keeps the current page size. Only a change beyond 0.001 points is
    // sent to the surface, so rounding never resizes a page.
    const QSizeF size = page.size.isValid() ? page.size * kPointsPerUnit : pagePoints_;
    if (std::abs(size.width() - pagePoints_.width()) > 1e-3 || std::abs(size.height() - pagePoints_.height()) > 1e-3) {
        pagePoints_ = size;
        cairo_pdf_surface_set_size(surface_.get(), size.width(), size.height());
    }
    CairoPagePainter::paint(cr_.get(), page);
    cairo_show_page(cr_.get());
    ++pages_;
    checkStatus();
}

void CairoPdfDocument::finish() {
    if (pages_ == 0) cairo_show_page(cr_.get());
    checkStatus();
    // The context drops its reference before the surface finishes. The check after finishing
    // catches failures in writing the fonts and the document's end.
    cr_.reset();
    cairo_surface_finish(surface_.get());
    checkStatus();
    surface_.reset();
}

} // namespace korva::report
