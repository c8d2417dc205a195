#include "page_painter.h"

#include "units.h"

#include <QPainter>
#include <QPen>

#include <optional>

namespace korva::report {

namespace {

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
    const double scale = deviceDpi / kUnitsPerInch;
    if (scale != 1.0) painter.scale(scale, scale);

    // Pen and font are set only when they change: each change costs the PDF
    // engine a state update in the page's content stream.
    std::optional<QColor> textPen;
    const QFont* currentFont = nullptr;
    for (const Primitive& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            const QFontMetricsF& fm = fonts_.metrics(text->font);
            double x = text->rect.left();
            if (text->alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = text->rect.width() - fonts_.width(text->font, text->text);
                x += (text->alignment & Qt::AlignRight) ? free : free / 2;
            }
            const QPointF baseline(x, text->rect.top() + fm.ascent());
            if (textPen != text->color) {
                painter.setPen(text->color);
                textPen = text->color;
            }
            // Simple text goes out as ready glyphs, sparing a shaping pass per item.
            if (const auto run = fonts_.glyphRun(text->font, text->text)) {
                painter.drawGlyphRun(baseline, *run);
            } else {
                const QFont& font = fonts_.font(text->font);
                if (currentFont != &font) {
                    painter.setFont(font);
                    currentFont = &font;
                }
                painter.drawText(baseline, text->text);
            }
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            painter.setPen(penOf(line->color, line->widthPt));
            textPen.reset();
            painter.drawLine(line->line);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            if (rect->outline) painter.setPen(penOf(*rect->outline, rect->outlineWidthPt));
            else painter.setPen(Qt::NoPen);
            textPen.reset();
            if (rect->fill) painter.setBrush(*rect->fill);
            else painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect->rect);
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            if (!image->image.isNull()) painter.drawImage(image->rect, image->image);
        }
    }
    painter.restore();
}

} // namespace korva::report
