#pragma once

#include "font_spec.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace korva::report {

// The primitives of a generated page, in layout units (see units.h) from the
// page's top-left corner. Text arrives already broken into lines, so every
// renderer shows the same lines.

struct TextItem {
    QRectF rect; // the line's box; text starts at its top
    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft; // horizontal alignment within rect
    QColor color = Qt::black;
};

struct LineItem {
    QLineF line;
    double widthPt = 0.75;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    std::optional<QColor> fill;    // none: transparent
    std::optional<QColor> outline; // none: no outline
    double outlineWidthPt = 0.75;
};

struct ImageItem {
    QRectF rect;  // the image is stretched to fill it
    QImage image; // implicitly shared, so a logo on every page is stored once
};

using Primitive = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // paper size in layout units
    std::vector<Primitive> items;
};

} // namespace korva::report
