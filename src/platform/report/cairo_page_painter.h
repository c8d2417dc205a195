#pragma once

#include "cairo_fonts.h"
#include "cairo_handles.h"
#include "font_cache.h"
#include "page.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace korva::report {

// Draws a page on a cairo context in points, for the PDF writer. It places
// every glyph where PagePainter's QPainter would: the glyphs and advances of
// the same font cache, Qt's shaper for other text, so the page reads the same
// in the preview, on paper and in the file. PDF readers can extract and search
// the text: simple text through the font's character map, other text with its
// characters given alongside the glyphs.
class CairoPagePainter {
public:
    void paint(cairo_t* cr, const Page& page);

private:
    void drawText(cairo_t* cr, const TextItem& text);
    void drawShaped(cairo_t* cr, const TextItem& text, QPointF origin);
    void flushRun(cairo_t* cr);
    void useColor(cairo_t* cr, const QColor& color);
    void useFont(cairo_t* cr, cairo_scaled_font_t* font);
    cairo_surface_t* surfaceOf(const QImage& image);

    FontCache fonts_;
    CairoFonts cairoFonts_;

    // Neighbouring simple texts of one font and colour go out as one run.
    cairo_scaled_font_t* runFont_ = nullptr;
    std::vector<cairo_glyph_t> glyphs_;

    std::optional<FontSpec> lastSpec_; // the font of the last simple text, and its cairo font
    cairo_scaled_font_t* lastSpecFont_ = nullptr;
    std::array<bool, 128> lastSpecReadsBack_{}; // a copy: the fonts' list grows
    cairo_scaled_font_t* currentFont_ = nullptr;
    QColor currentColor_;
    bool colorSet_ = false;

    std::unordered_map<qint64, CairoSurface> images_; // by QImage::cacheKey: a logo is embedded once
};

} // namespace korva::report
