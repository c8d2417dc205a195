#pragma once

#include "font_cache.h"
#include "page.h"

class QPainter;

namespace korva::report {

// Draws a page through Qt: the preview, the printer and PNG images go through
// it (PDF files go through CairoPagePainter, which draws the same page with
// cairo). It reads the page and never changes it.
class PagePainter {
public:
    // Paints `page` with its top-left corner at the painter's current origin,
    // at `deviceDpi` device pixels per inch of paper.
    void paint(QPainter& painter, const Page& page, double deviceDpi);

private:
    FontCache fonts_;
};

} // namespace korva::report
