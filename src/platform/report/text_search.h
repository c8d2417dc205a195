#pragma once

#include "font_cache.h"
#include "page.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace korva::report {

// Where `needle` occurs in the text of `page`, without regard to case, as
// boxes in layout units in the order of the page's items. A hit never spans
// two text items. The boxes are measured as the page painter places the text,
// so a highlight drawn over a hit covers exactly the letters found.
std::vector<QRectF> findText(const Page& page, const QString& needle, FontCache& fonts);

} // namespace korva::report
