/*
 * Draws a page's primitives in order through a QPainter scaled from layout units to device pixels.
 * Text the font cache can turn into glyphs is gathered into one glyph run, which is flushed when
 * the font or colour changes, before any non-text item and at the end; other text goes through
 * drawText. Pen and font are tracked locally so they are set only on change, and the painter's
 * state is saved and restored around the page.
 */
#include "page_painter.h"

#include "units.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>

#include <optional>

namespace korva::report {

namespace {

// Widths arrive in points and become layout units because the painter works in layout units; flat
// caps keep a line exactly as long as its QLineF.
QPen penOf(const QColor& color, double widthPt) {
    QPen pen(color);
    pen.setWidthF(pointsToUnits(widthPt));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, double deviceDpi) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // When deviceDpi equals kUnitsPerInch the scale is 1 and no transform is added.
    const double scale = deviceDpi / kUnitsPerInch;
    if (scale != 1.0) painter.scale(scale, scale);

    // Pen and font are set only when they change, and neighbouring simple texts
    // of one font and colour go out as a single glyph run: each state change and
    // each drawing call costs the PDF engine its own stretch of content stream.
    std::optional<QColor> textPen;
    const QFont* currentFont = nullptr;
    const FontSpec* runFont = nullptr;
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    // Positions are already absolute, so the run is drawn at origin 0,0; clearing runFont makes
    // the next text start a fresh run.
    auto flushRun = [&] {
        if (runGlyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(fonts_.rawFont(*runFont));
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPositions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        runGlyphs.clear();
        runPositions.clear();
        runFont = nullptr;
    };
    auto usePen = [&](const QColor& color) {
        // Lines and rectangles reset textPen after setting their own pen, which forces the next
        // text to set its colour again.
        if (textPen == color) return;
        painter.setPen(color);
        textPen = color;
    };
    for (const Primitive& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            const QPointF baseline = fonts_.baselineOrigin(*text);
            // A run holds one font and one colour, so text differing in either ends the current
            // run first.
            if (runFont && (*runFont != text->font || textPen != text->color)) flushRun();
            const bool startsRun = runFont == nullptr;
            // Simple text goes out as ready glyphs, sparing a shaping pass per item.
            if (fonts_.appendGlyphs(text->font, text->text, baseline, runGlyphs, runPositions)) {
                // Only the first item of a run sets the pen; later items already match it, as
                // checked above.
                if (startsRun) {
                    usePen(text->color);
                    runFont = &text->font;
                }
            } else {
                // The pending run is drawn first so items keep their page order.
                flushRun();
                usePen(text->color);
                const QFont& font = fonts_.font(text->font);
                // Compared by address, so setFont is skipped only when the cache returns the same
                // QFont object as last time.
                if (currentFont != &font) {
                    painter.setFont(font);
                    currentFont = &font;
                }
                painter.drawText(baseline, text->text);
            }
        } else {
            flushRun();
            if (const auto* line = std::get_if<LineItem>(&item)) {
                painter.setPen(penOf(line->color, line->widthPt));
                textPen.reset();
                painter.drawLine(line->line);
            } else if (const auto* rect = std::get_if<RectItem>(&item)) {
                if (rect->outline)
                    painter.setPen(penOf(*rect->outline, rect->outlineWidthPt));
                else
                    painter.setPen(Qt::NoPen);
                textPen.reset();
                if (rect->fill)
                    painter.setBrush(*rect->fill);
                else
                    painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect->rect);
            } else if (const auto* image = std::get_if<ImageItem>(&item)) {
                // Null images are skipped; others are stretched to the item's rect.
                if (!image->image.isNull()) painter.drawImage(image->rect, image->image);
            }
        }
    }
    // Text at the end of the page may still be waiting in the run.
    flushRun();
    painter.restore();
}

} // namespace korva::report
