#pragma once

#include "element.h"
#include "font_spec.h"

#include <QColor>

namespace korva::report {

// Shared by the elements that print one line of text: font, colour and
// horizontal alignment inside the element's width.
class TextElement : public Element {
public:
    TextElement(QString name, MmRect geometry, FontSpec font, Qt::Alignment alignment)
        : Element(std::move(name), geometry), font_(std::move(font)), alignment_(alignment) {}

    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font) { font_ = font; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    void setColor(const QColor& color) { color_ = color; }

protected:
    // One line of text at the element's place. A width of 0 means "as wide as
    // the text" (left-aligned labels written without a width). Text wider than
    // a given width is cut when `mayCut` (texts), never for numbers, where a
    // cut would print a different value: a number too wide for its box is
    // printed in a smaller size, in half-point steps down to 60 % of its own.
    double emitLine(const RenderContext& context, QString text, bool mayCut, std::vector<Primitive>& out) const;

    static constexpr double kNumberShrinkStep = 0.5;
    static constexpr double kSmallestNumberScale = 0.6;

    FontSpec font_;
    Qt::Alignment alignment_;
    QColor color_ = Qt::black;
};

} // namespace korva::report
