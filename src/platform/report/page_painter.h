#pragma once

#include "font_cache.h"
#include "page.h"

class QPainter;

namespace korva::report {

// The one routine that draws a page: the preview, the printer, PDF files and
// PNG images all go through it. It reads the page and never changes it.
class PagePainter {
public:
    // Paints `page` with its top-left corner at the painter's current origin,
    // at `deviceDpi` device pixels per inch of paper.
    void paint(QPainter& painter, const Page& page, double deviceDpi);

private:
    FontCache fonts_;
};

} // namespace korva::report
