#pragma once

#include "font_cache.h"
#include "page.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace korva::report {

// The text as a search compares it: without accents (foldAccents) and in
// upper case as the search dialogs fold a word (foldUpper), each character in
// its place.
QString searchKey(const QString& text);

// Where `needle` occurs in the text of `page`, without regard to case or
// accents ("suina" finds "Suína"), as boxes in layout units in the order of
// the page's items. A hit never spans two text items. The boxes are measured
// as the page painter places the text, so a highlight drawn over a hit covers
// exactly the letters found.
std::vector<QRectF> findText(const Page& page, const QString& needle, FontCache& fonts);

} // namespace korva::report
