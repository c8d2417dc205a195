#include "cairo_page_painter.h"

#include "units.h"

#include <memory>

namespace korva::report {

namespace {

// Pages are laid out in 1/720 inch; the PDF's user space is in points.
constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;

// UTF-8 length of one UTF-16 code unit that is not half of a surrogate pair.
int utf8Length(char16_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

} // namespace

void CairoPagePainter::paint(cairo_t* cr, const Page& page) {
    colorSet_ = false;
    currentFont_ = nullptr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (const Primitive& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            drawText(cr, *text);
            continue;
        }
        flushRun(cr);
        if (const auto* line = std::get_if<LineItem>(&item)) {
            useColor(cr, line->color);
            cairo_set_line_width(cr, line->widthPt);
            cairo_move_to(cr, line->line.x1() * kPointsPerUnit, line->line.y1() * kPointsPerUnit);
            cairo_line_to(cr, line->line.x2() * kPointsPerUnit, line->line.y2() * kPointsPerUnit);
            cairo_stroke(cr);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            const QRectF r(rect->rect.topLeft() * kPointsPerUnit, rect->rect.size() * kPointsPerUnit);
            if (rect->fill) {
                useColor(cr, *rect->fill);
                cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
                cairo_fill(cr);
            }
            if (rect->outline) {
                useColor(cr, *rect->outline);
                cairo_set_line_width(cr, rect->outlineWidthPt);
                cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
                cairo_stroke(cr);
            }
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            if (image->image.isNull() || image->rect.isEmpty()) continue;
            cairo_surface_t* surface = surfaceOf(image->image);
            cairo_save(cr);
            cairo_translate(cr, image->rect.x() * kPointsPerUnit, image->rect.y() * kPointsPerUnit);
            cairo_scale(cr, image->rect.width() * kPointsPerUnit / image->image.width(),
                        image->rect.height() * kPointsPerUnit / image->image.height());
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, image->image.width(), image->image.height());
            cairo_fill(cr);
            cairo_restore(cr); // the colour source comes back with the state
        }
    }
    flushRun(cr);
}

void CairoPagePainter::drawText(cairo_t* cr, const TextItem& text) {
    if (text.text.isEmpty()) return;
    const QPointF origin = fonts_.baselineOrigin(text);
    const FontCache::GlyphTable* table = fonts_.simpleGlyphs(text.font, text.text);
    if (table) {
        if (!lastSpec_ || *lastSpec_ != text.font) {
            lastSpecFont_ = cairoFonts_.scaledFont(fonts_.rawFont(text.font), kPointsPerUnit);
            lastSpecReadsBack_ = cairoFonts_.readsBack(lastSpecFont_);
            lastSpec_ = text.font;
        }
        for (const QChar c : text.text)
            if (!lastSpecReadsBack_[c.unicode()]) table = nullptr;
    }
    if (!table) {
        flushRun(cr);
        drawShaped(cr, text, origin);
        return;
    }
    if (runFont_ && (runFont_ != lastSpecFont_ || currentColor_ != text.color)) flushRun(cr);
    if (!runFont_) {
        useColor(cr, text.color);
        runFont_ = lastSpecFont_;
    }
    // Simple text is ASCII, one glyph per character, each reading back as its
    // character through the font's character map: no text goes with them.
    double x = origin.x();
    const double y = origin.y() * kPointsPerUnit;
    for (const QChar c : text.text) {
        const char16_t u = c.unicode();
        glyphs_.push_back(cairo_glyph_t{table->glyph[u], x * kPointsPerUnit, y});
        x += table->advance[u];
    }
}

void CairoPagePainter::drawShaped(cairo_t* cr, const TextItem& text, QPointF origin) {
    const QList<QGlyphRun> runs = fonts_.shapedRuns(text.font, text.text); // shared, not copied
    useColor(cr, text.color);
    const QByteArray utf8 = text.text.toUtf8();
    bool textGiven = false;
    for (const QGlyphRun& run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (indexes.isEmpty()) continue;
        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(static_cast<std::size_t>(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back(cairo_glyph_t{indexes[i], (origin.x() + positions[i].x()) * kPointsPerUnit,
                                           (origin.y() + positions[i].y()) * kPointsPerUnit});
        useFont(cr, cairoFonts_.scaledFont(run.rawFont(), kPointsPerUnit));
        const int glyphCount = static_cast<int>(glyphs.size());
        if (textGiven) { // a later font of the same text: its characters came with the first
            cairo_show_glyphs(cr, glyphs.data(), glyphCount);
            continue;
        }
        textGiven = true;
        std::vector<cairo_text_cluster_t> clusters;
        if (runs.size() == 1 && indexes.size() == text.text.size() && !text.text.isRightToLeft()) {
            // One glyph per character in reading order: each glyph gets its own.
            for (const QChar c : text.text) {
                if (c.isSurrogate()) {
                    clusters.clear();
                    break;
                }
                clusters.push_back(cairo_text_cluster_t{utf8Length(c.unicode()), 1});
            }
        }
        if (clusters.empty()) // ligatures, composed forms: the text stands for all its glyphs
            clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size()), glyphCount});
        cairo_show_text_glyphs(cr, utf8.constData(), static_cast<int>(utf8.size()), glyphs.data(), glyphCount,
                               clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    }
}

void CairoPagePainter::flushRun(cairo_t* cr) {
    if (glyphs_.empty()) return;
    useFont(cr, runFont_);
    cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
    runFont_ = nullptr;
}

void CairoPagePainter::useColor(cairo_t* cr, const QColor& color) {
    if (colorSet_ && currentColor_ == color) return;
    cairo_set_source_rgba(cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
    currentColor_ = color;
    colorSet_ = true;
}

void CairoPagePainter::useFont(cairo_t* cr, cairo_scaled_font_t* font) {
    if (currentFont_ == font) return;
    cairo_set_scaled_font(cr, font);
    currentFont_ = font;
}

cairo_surface_t* CairoPagePainter::surfaceOf(const QImage& image) {
    if (const auto it = images_.find(image.cacheKey()); it != images_.end()) return it->second.get();
    if (images_.size() >= 64) images_.clear(); // distinct pictures per row: keep only the recent
    // The surface reads the pixels in place and owns them: the PDF writer may
    // keep it past this cache.
    auto pixels = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    CairoSurface surface(cairo_image_surface_create_for_data(const_cast<uchar*>(pixels->constBits()),
                                                             CAIRO_FORMAT_ARGB32, pixels->width(), pixels->height(),
                                                             static_cast<int>(pixels->bytesPerLine())));
    static cairo_user_data_key_t pixelsKey;
    if (cairo_surface_set_user_data(surface.get(), &pixelsKey, pixels.get(),
                                    [](void* p) { delete static_cast<QImage*>(p); }) == CAIRO_STATUS_SUCCESS)
        pixels.release();
    else
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)); // out of memory: a blank
    return images_.emplace(image.cacheKey(), std::move(surface)).first->second.get();
}

} // namespace korva::report
