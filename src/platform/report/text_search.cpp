#include "text_search.h"

#include "platform/accent_fold.h"
#include "platform/text_case.h"

namespace korva::report {

QString searchKey(const QString& text) { return foldUpper(foldAccents(text)); }

std::vector<QRectF> findText(const Page& page, const QString& needle, FontCache& fonts) {
    std::vector<QRectF> hits;
    const QString key = searchKey(needle);
    if (key.isEmpty()) return hits;
    for (const Primitive& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (!text) continue;
        // Folding keeps every character in its place, so a position in the key
        // is the same position in the printed text.
        const QString haystack = searchKey(text->text);
        qsizetype at = haystack.indexOf(key);
        if (at < 0) continue;
        const QFontMetricsF& fm = fonts.metrics(text->font);
        // The same start as the painter's: aligned within the item's box.
        double x = text->rect.left();
        if (text->alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double free = text->rect.width() - fonts.width(text->font, text->text);
            x += (text->alignment & Qt::AlignRight) ? free : free / 2;
        }
        for (; at >= 0; at = haystack.indexOf(key, at + key.size())) {
            const double left = x + fonts.width(text->font, text->text.left(at));
            const double width = fonts.width(text->font, text->text.mid(at, key.size()));
            hits.emplace_back(left, text->rect.top(), width, fm.height());
        }
    }
    return hits;
}

} // namespace korva::report
