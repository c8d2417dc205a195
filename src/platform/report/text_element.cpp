#include "text_element.h"

namespace korva::report {

double TextElement::emitLine(const RenderContext& context, QString text, bool mayCut,
                             std::vector<Primitive>& out) const {
    QRectF rect = unitRect();
    const double textWidth = context.fonts.width(font_, text);
    if (rect.width() <= 0) {
        rect.setWidth(textWidth);
    } else if (mayCut && textWidth > rect.width()) {
        while (!text.isEmpty() && context.fonts.width(font_, text) > rect.width()) text.chop(1);
    }
    rect.setHeight(std::max(rect.height(), context.fonts.lineHeight(font_)));
    if (!text.isEmpty()) out.push_back(TextItem{rect, std::move(text), font_, alignment_, color_});
    return unitRect().bottom();
}

} // namespace korva::report
