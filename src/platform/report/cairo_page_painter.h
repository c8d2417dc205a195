#pragma once

#include "cairo_fonts.h"
#include "cairo_handles.h"
#include "font_cache.h"
#include "page.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace korva::report {

// Glyphs of one font and colour, placed in points.
struct CairoGlyphs {
    cairo_scaled_font_t* font = nullptr; // owned by the painter that prepared it
    QColor color;
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8; // empty: the glyphs read back through the font's character map
    std::vector<cairo_text_cluster_t> clusters;
};

struct CairoImage {
    QRectF rect; // layout units
    QSize pixels;
    CairoSurface surface; // a reference of the drawing's own
};

// A page turned into cairo's terms, ready to be drawn.
struct CairoDrawing {
    QSizeF size; // layout units; invalid: the document's paper
    // What the page shares with the pages before it (page header, captions),
    // drawn first: one recording for them all, which the PDF holds once.
    CairoSurface shared;
    std::vector<std::variant<CairoGlyphs, LineItem, RectItem, CairoImage>> items;
};

// Draws pages on a cairo context in points, for the PDF writer, in two steps
// that may run on two threads: prepare() turns a page's text into glyphs and
// places them, paint() hands the result to cairo. Every glyph lands where
// PagePainter's QPainter puts it: the glyphs and advances of the same font
// cache, Qt's shaper for other text, so the page reads the same in the
// preview, on paper and in the file. PDF readers can extract and search the
// text: simple text through the font's character map, other text with its
// characters given alongside the glyphs.
//
// The painter owns the cairo fonts the drawings refer to: it outlives them.
class CairoPagePainter {
public:
    // Throws korva::Exception when a font's file cannot be found.
    CairoDrawing prepare(const Page& page);
    static void paint(cairo_t* cr, const CairoDrawing& drawing);

private:
    std::size_t sharedItems(const Page& page);
    void addItems(CairoDrawing& drawing, const Page& page, std::size_t first, std::size_t end);
    void addText(CairoDrawing& drawing, const TextItem& text);
    void addShaped(CairoDrawing& drawing, const TextItem& text, QPointF origin);
    void endRun(CairoDrawing& drawing);
    CairoSurface surfaceOf(const QImage& image);

    FontCache fonts_;
    CairoFonts cairoFonts_;

    // Neighbouring simple texts of one font and colour go out as one run.
    std::optional<CairoGlyphs> run_;

    std::optional<FontSpec> lastSpec_; // the font of the last simple text, and its cairo font
    cairo_scaled_font_t* lastSpecFont_ = nullptr;
    std::array<bool, 128> lastSpecReadsBack_{}; // a copy: the fonts' list grows

    std::unordered_map<qint64, CairoSurface> images_; // by QImage::cacheKey: a logo is embedded once

    // The first items of an earlier page, to find what the next pages share,
    // and the recording of the items the pages share.
    std::vector<Primitive> earlierItems_;
    CairoSurface sharedRecording_;
    std::size_t recordedItems_ = 0;
};

} // namespace korva::report
