/*
 * Rasterises a page onto white at a given dpi, drawn by PagePainter like the other Qt outputs.
 */
#include "page_image.h"

#include "page_painter.h"
#include "units.h"

#include <QPainter>
#include <QtMath>

namespace korva::report {

QImage renderPageImage(const Page& page, double dpi) {
    const double scale = dpi / kUnitsPerInch;
    // Sizes round up, so a fractional edge pixel is kept.
    QImage image(qCeil(page.size.width() * scale), qCeil(page.size.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per inch over 0.0254 metres per inch gives QImage's dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    PagePainter().paint(painter, page, dpi);
    return image;
}

} // namespace korva::report
