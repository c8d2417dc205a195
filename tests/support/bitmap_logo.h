#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace korva::test {

// A company logo as the host stores it: the bytes of a BMP file, here of one
// colour, so a test can tell two logos apart by size or colour. Empty when
// Qt cannot write BMP.
inline QByteArray bitmapLogo(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "BMP") ? bmp : QByteArray();
}

} // namespace korva::test
