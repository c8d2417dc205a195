/*
 * Prints one field of the current row, formatted, either as a single line or wrapped into
 * line-high text items down the element's box.
 */
#include "data_text.h"

#include "display_format.h"

namespace korva::report {

double DataText::render(const RenderContext& context, std::vector<Primitive>& out) {
    const korva::Variant value = context.row.value(key_);
    if (suppressRepeats_) {
        // The value is stored even when repeated, so each row compares with the one just before
        // it. A skipped value still reports its box's bottom.
        const bool repeated = previous_.has_value() && *previous_ == value;
        previous_ = value;
        if (repeated) return unitRect().bottom();
    }
    const QString text = formatValue(value, format_, context.formats);
    if (!multiLine_) return emitLine(context, text, !value.isNumeric(), out);

    const QRectF box = unitRect();
    const double lineHeight = context.fonts.lineHeight(font_);
    double top = box.top();
    if (!text.isEmpty()) {
        for (QString& line : context.fonts.breakLines(font_, text, box.width())) {
            // Blank wrapped lines add no item but still advance top, so the memo keeps its empty
            // lines.
            if (!line.isEmpty())
                out.push_back(TextItem{QRectF(box.left(), top, box.width(), lineHeight), std::move(line), font_,
                                       alignment_, color_});
            top += lineHeight;
        }
    }
    // A memo shorter than the box still reports the box's bottom.
    return std::max(box.bottom(), top);
}

} // namespace korva::report
