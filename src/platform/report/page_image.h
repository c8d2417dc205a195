#pragma once

#include "page.h"

#include <QImage>

namespace korva::report {

// The page as a white image at `dpi` pixels per inch, painted by the same
// routine as every other output.
QImage renderPageImage(const Page& page, double dpi);

} // namespace korva::report
