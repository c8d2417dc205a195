#include "text_search.h"

namespace korva::report {

std::vector<QRectF> findText(const Page& page, const QString& needle, FontCache& fonts) {
    std::vector<QRectF> hits;
    if (needle.isEmpty()) return hits;
    for (const Primitive& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (!text) continue;
        qsizetype at = text->text.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const QFontMetricsF& fm = fonts.metrics(text->font);
        // The same start as the painter's: aligned within the item's box.
        double x = text->rect.left();
        if (text->alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double free = text->rect.width() - fm.horizontalAdvance(text->text);
            x += (text->alignment & Qt::AlignRight) ? free : free / 2;
        }
        for (; at >= 0; at = text->text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive)) {
            const double left = x + fm.horizontalAdvance(text->text.left(at));
            const double width = fm.horizontalAdvance(text->text.mid(at, needle.size()));
            hits.emplace_back(left, text->rect.top(), width, fm.height());
        }
    }
    return hits;
}

} // namespace korva::report
