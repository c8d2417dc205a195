#pragma once

#include "cairo_handles.h"
#include "cairo_page_painter.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace korva::report {

// A PDF document drawn page by page with cairo's PDF surface: fonts go in as
// subsets of the glyphs used, with their characters. The bytes collect in
// output() as cairo makes them; the owner takes them away as it pleases.
// Confined to one thread at a time.
class CairoPdfDocument {
public:
    // Throws korva::Exception when cairo cannot start the document.
    CairoPdfDocument(QSizeF paperMm, const QString& title);
    ~CairoPdfDocument();
    CairoPdfDocument(const CairoPdfDocument&) = delete;
    CairoPdfDocument& operator=(const CairoPdfDocument&) = delete;

    // Both throw korva::Exception with cairo's reason on failure.
    void addPage(const CairoDrawing& page);
    // Writes the fonts and the document's end; an empty document gets one blank page.
    void finish();
    int pageCount() const { return pages_; }

    QByteArray& output() { return output_; }

private:
    void checkStatus() const;
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    QByteArray output_;
    QSizeF pagePoints_; // the current page size given to the surface
    CairoSurface surface_;
    CairoContext cr_;
    int pages_ = 0;
};

} // namespace korva::report
