#include "text_element.h"

#include <algorithm>

namespace korva::report {

double TextElement::emitLine(const RenderContext& context, QString text, bool mayCut,
                             std::vector<Primitive>& out) const {
    QRectF rect = unitRect();
    FontSpec font = font_;
    if (rect.width() <= 0) {
        rect.setWidth(context.fonts.width(font, text));
    } else if (context.fonts.width(font, text) > rect.width()) {
        if (mayCut) {
            while (!text.isEmpty() && context.fonts.width(font, text) > rect.width()) text.chop(1);
        } else {
            // A number is never cut (that would print another value) and must not run
            // into its neighbour: it prints smaller, on the same baseline, until it fits.
            const double ascent = context.fonts.ascent(font);
            const double smallest = font.pointSize * kSmallestNumberScale;
            while (font.pointSize - kNumberShrinkStep >= smallest && context.fonts.width(font, text) > rect.width())
                font.pointSize -= kNumberShrinkStep;
            rect.translate(0, ascent - context.fonts.ascent(font));
        }
    }
    rect.setHeight(std::max(rect.height(), context.fonts.lineHeight(font)));
    if (!text.isEmpty()) out.push_back(TextItem{rect, std::move(text), font, alignment_, color_});
    return unitRect().bottom();
}

} // namespace korva::report
