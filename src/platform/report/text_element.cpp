#include "text_element.h"

namespace korva::report {

double TextElement::emitLine(const RenderContext& context, QString text, bool mayCut,
                             std::vector<Primitive>& out) const {
    QRectF rect = unitRect();
    // Widths only where they decide something: numbers in a sized box print whole.
    if (rect.width() <= 0) {
        rect.setWidth(context.fonts.width(font_, text));
    } else if (mayCut && context.fonts.width(font_, text) > rect.width()) {
        while (!text.isEmpty() && context.fonts.width(font_, text) > rect.width()) text.chop(1);
    }
    rect.setHeight(std::max(rect.height(), context.fonts.lineHeight(font_)));
    if (!text.isEmpty()) out.push_back(TextItem{rect, std::move(text), font_, alignment_, color_});
    return unitRect().bottom();
}

} // namespace korva::report
