#include "page_painter.h"

#include "units.h"

#include <QPainter>
#include <QPen>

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
    painter.scale(scale, scale);

    for (const Primitive& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            const QFontMetricsF& fm = fonts_.metrics(text->font);
            double x = text->rect.left();
            if (text->alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = text->rect.width() - fm.horizontalAdvance(text->text);
                x += (text->alignment & Qt::AlignRight) ? free : free / 2;
            }
            painter.setFont(fonts_.font(text->font));
            painter.setPen(text->color);
            painter.drawText(QPointF(x, text->rect.top() + fm.ascent()), text->text);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            painter.setPen(penOf(line->color, line->widthPt));
            painter.drawLine(line->line);
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            if (rect->outline) painter.setPen(penOf(*rect->outline, rect->outlineWidthPt));
            else painter.setPen(Qt::NoPen);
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
