#include "cairo_page_painter.h"

#include "units.h"

#include <algorithm>
#include <memory>

namespace korva::report {

namespace {

// Pages are laid out in 1/720 inch; the PDF's user space is in points.
constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;

// UTF-8 length of one UTF-16 code unit that is not half of a surrogate pair.
int utf8Length(char16_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

// Pages share their first items (page header, captions) when at least this
// many are equal; only so many of a page's first items are compared.
constexpr std::size_t kFewestShared = 8;
constexpr std::size_t kMostShared = 512;

bool sameItem(const Primitive& a, const Primitive& b) {
    if (a.index() != b.index()) return false;
    if (const auto* t = std::get_if<TextItem>(&a)) {
        const auto& u = std::get<TextItem>(b);
        return t->rect == u.rect && t->text == u.text && t->font == u.font && t->alignment == u.alignment &&
               t->color == u.color;
    }
    if (const auto* l = std::get_if<LineItem>(&a)) {
        const auto& m = std::get<LineItem>(b);
        return l->line == m.line && l->widthPt == m.widthPt && l->color == m.color;
    }
    if (const auto* r = std::get_if<RectItem>(&a)) {
        const auto& q = std::get<RectItem>(b);
        return r->rect == q.rect && r->fill == q.fill && r->outline == q.outline &&
               r->outlineWidthPt == q.outlineWidthPt;
    }
    const auto& i = std::get<ImageItem>(a);
    const auto& j = std::get<ImageItem>(b);
    return i.rect == j.rect && i.image.cacheKey() == j.image.cacheKey();
}

// Sets the colour unless it is already the source.
class ColorState {
public:
    void use(cairo_t* cr, const QColor& color) {
        if (set_ && current_ == color) return;
        cairo_set_source_rgba(cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
        current_ = color;
        set_ = true;
    }

private:
    QColor current_;
    bool set_ = false;
};

} // namespace

CairoDrawing CairoPagePainter::prepare(const Page& page) {
    CairoDrawing drawing;
    drawing.size = page.size;
    drawing.items.reserve(page.items.size() / 8 + 8);
    const std::size_t shared = sharedItems(page);
    if (shared > 0) drawing.shared = CairoSurface(cairo_surface_reference(sharedRecording_.get()));
    addItems(drawing, page, shared, page.items.size());
    return drawing;
}

std::size_t CairoPagePainter::sharedItems(const Page& page) {
    const std::size_t limit = std::min(page.items.size(), earlierItems_.size());
    std::size_t equal = 0;
    while (equal < limit && sameItem(page.items[equal], earlierItems_[equal])) ++equal;
    if (equal < kFewestShared) { // this page starts something new: later pages compare with it
        earlierItems_.assign(page.items.begin(), page.items.begin() + static_cast<std::ptrdiff_t>(
                                                                          std::min(page.items.size(), kMostShared)));
        sharedRecording_.reset();
        recordedItems_ = 0;
        return 0;
    }
    if (!sharedRecording_ || recordedItems_ != equal) {
        CairoDrawing part;
        addItems(part, page, 0, equal);
        // Bounded by the page: the PDF writer lets go of a bounded source with
        // the page, while an unbounded one it would keep to the end and never free.
        const QSizeF points = page.size.isValid() ? page.size * kPointsPerUnit : QSizeF(14400, 14400);
        const cairo_rectangle_t extents{0, 0, points.width(), points.height()};
        sharedRecording_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        const CairoContext cr(cairo_create(sharedRecording_.get()));
        paint(cr.get(), part);
        recordedItems_ = equal;
    }
    return equal;
}

void CairoPagePainter::addItems(CairoDrawing& drawing, const Page& page, std::size_t first, std::size_t end) {
    for (std::size_t n = first; n < end; ++n) {
        const Primitive& item = page.items[n];
        if (const auto* text = std::get_if<TextItem>(&item)) {
            addText(drawing, *text);
            continue;
        }
        endRun(drawing);
        if (const auto* line = std::get_if<LineItem>(&item)) {
            drawing.items.emplace_back(*line);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            drawing.items.emplace_back(*rect);
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            if (image->image.isNull() || image->rect.isEmpty()) continue;
            drawing.items.emplace_back(CairoImage{image->rect, image->image.size(), surfaceOf(image->image)});
        }
    }
    endRun(drawing);
}

void CairoPagePainter::paint(cairo_t* cr, const CairoDrawing& drawing) {
    ColorState color;
    cairo_scaled_font_t* currentFont = nullptr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (drawing.shared) {
        cairo_set_source_surface(cr, drawing.shared.get(), 0, 0);
        cairo_paint(cr);
    }
    for (const auto& item : drawing.items) {
        if (const auto* text = std::get_if<CairoGlyphs>(&item)) {
            color.use(cr, text->color);
            if (currentFont != text->font) {
                cairo_set_scaled_font(cr, text->font);
                currentFont = text->font;
            }
            const int glyphCount = static_cast<int>(text->glyphs.size());
            if (text->utf8.empty())
                cairo_show_glyphs(cr, text->glyphs.data(), glyphCount);
            else
                cairo_show_text_glyphs(cr, text->utf8.data(), static_cast<int>(text->utf8.size()), text->glyphs.data(),
                                       glyphCount, text->clusters.data(), static_cast<int>(text->clusters.size()),
                                       cairo_text_cluster_flags_t{});
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            color.use(cr, line->color);
            cairo_set_line_width(cr, line->widthPt);
            cairo_move_to(cr, line->line.x1() * kPointsPerUnit, line->line.y1() * kPointsPerUnit);
            cairo_line_to(cr, line->line.x2() * kPointsPerUnit, line->line.y2() * kPointsPerUnit);
            cairo_stroke(cr);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            const QRectF r(rect->rect.topLeft() * kPointsPerUnit, rect->rect.size() * kPointsPerUnit);
            if (rect->fill) {
                color.use(cr, *rect->fill);
                cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
                cairo_fill(cr);
            }
            if (rect->outline) {
                color.use(cr, *rect->outline);
                cairo_set_line_width(cr, rect->outlineWidthPt);
                cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
                cairo_stroke(cr);
            }
        } else if (const auto* image = std::get_if<CairoImage>(&item)) {
            cairo_save(cr);
            cairo_translate(cr, image->rect.x() * kPointsPerUnit, image->rect.y() * kPointsPerUnit);
            cairo_scale(cr, image->rect.width() * kPointsPerUnit / image->pixels.width(),
                        image->rect.height() * kPointsPerUnit / image->pixels.height());
            cairo_set_source_surface(cr, image->surface.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, image->pixels.width(), image->pixels.height());
            cairo_fill(cr);
            cairo_restore(cr); // the colour source comes back with the state
        }
    }
}

void CairoPagePainter::addText(CairoDrawing& drawing, const TextItem& text) {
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
        endRun(drawing);
        addShaped(drawing, text, origin);
        return;
    }
    if (run_ && (run_->font != lastSpecFont_ || run_->color != text.color)) endRun(drawing);
    if (!run_) run_.emplace(CairoGlyphs{lastSpecFont_, text.color, {}, {}, {}});
    // Simple text is ASCII, one glyph per character, each reading back as its
    // character through the font's character map: no text goes with them.
    double x = origin.x();
    const double y = origin.y() * kPointsPerUnit;
    for (const QChar c : text.text) {
        const char16_t u = c.unicode();
        run_->glyphs.push_back(cairo_glyph_t{table->glyph[u], x * kPointsPerUnit, y});
        x += table->advance[u];
    }
}

void CairoPagePainter::addShaped(CairoDrawing& drawing, const TextItem& text, QPointF origin) {
    const QList<QGlyphRun> runs = fonts_.shapedRuns(text.font, text.text); // shared, not copied
    bool textGiven = false;
    for (const QGlyphRun& run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (indexes.isEmpty()) continue;
        CairoGlyphs glyphs{cairoFonts_.scaledFont(run.rawFont(), kPointsPerUnit), text.color, {}, {}, {}};
        glyphs.glyphs.reserve(static_cast<std::size_t>(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.glyphs.push_back(cairo_glyph_t{indexes[i], (origin.x() + positions[i].x()) * kPointsPerUnit,
                                                  (origin.y() + positions[i].y()) * kPointsPerUnit});
        if (!textGiven) { // a later font of the same text: its characters came with the first
            textGiven = true;
            glyphs.utf8 = text.text.toStdString();
            if (runs.size() == 1 && indexes.size() == text.text.size() && !text.text.isRightToLeft()) {
                // One glyph per character in reading order: each glyph gets its own.
                for (const QChar c : text.text) {
                    if (c.isSurrogate()) {
                        glyphs.clusters.clear();
                        break;
                    }
                    glyphs.clusters.push_back(cairo_text_cluster_t{utf8Length(c.unicode()), 1});
                }
            }
            if (glyphs.clusters.empty()) // ligatures, composed forms: the text stands for all its glyphs
                glyphs.clusters.push_back(
                    cairo_text_cluster_t{static_cast<int>(glyphs.utf8.size()), static_cast<int>(glyphs.glyphs.size())});
        }
        drawing.items.emplace_back(std::move(glyphs));
    }
}

void CairoPagePainter::endRun(CairoDrawing& drawing) {
    if (!run_) return;
    if (!run_->glyphs.empty()) drawing.items.emplace_back(std::move(*run_));
    run_.reset();
}

CairoSurface CairoPagePainter::surfaceOf(const QImage& image) {
    auto it = images_.find(image.cacheKey());
    if (it == images_.end()) {
        if (images_.size() >= 64) images_.clear(); // distinct pictures per row: keep only the recent
        // The surface reads the pixels in place and owns them: the PDF writer
        // may keep it past this cache.
        auto pixels = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        CairoSurface surface(cairo_image_surface_create_for_data(const_cast<uchar*>(pixels->constBits()),
                                                                 CAIRO_FORMAT_ARGB32, pixels->width(), pixels->height(),
                                                                 static_cast<int>(pixels->bytesPerLine())));
        static cairo_user_data_key_t pixelsKey;
        if (cairo_surface_set_user_data(surface.get(), &pixelsKey, pixels.get(),
                                        [](void* p) { delete static_cast<QImage*>(p); }) == CAIRO_STATUS_SUCCESS)
            static_cast<void>(pixels.release()); // the surface frees it now
        else
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)); // out of memory: a blank
        it = images_.emplace(image.cacheKey(), std::move(surface)).first;
    }
    // The drawing holds a reference of its own: it may be drawn after this cache lets go.
    return CairoSurface(cairo_surface_reference(it->second.get()));
}

} // namespace korva::report
