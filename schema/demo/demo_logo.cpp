/*
 * Draws a small fixed badge in memory and encodes it as BMP bytes, which insertCatalogue binds as
 * the logo of each company marked withLogo.
 */
#include "demo_catalog.h"

#include <QBuffer>
#include <QImage>

namespace korva::schema::demo {

QByteArray logoBitmap() {
    // A 96 x 48 badge: dark red field, white band and a cream border.
    QImage image(96, 48, QImage::Format_RGB888);
    image.fill(QColor(128, 16, 24));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            // The border is the outer three pixels on each side: columns 0-2 and 93-95, rows 0-2
            // and 45-47.
            const bool border = x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3;
            const bool band = y >= 20 && y < 28 && x >= 12 && x < 84;
            if (border)
                image.setPixelColor(x, y, QColor(240, 228, 200));
            else if (band)
                image.setPixelColor(x, y, Qt::white);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace korva::schema::demo
