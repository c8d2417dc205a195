#include "font_cache.h"

#include <QTextLayout>
#include <QTextOption>

namespace korva::report {

FontCache::Entry& FontCache::entry(const FontSpec& fontSpec) {
    for (auto& e : entries_)
        if (e->fontSpec == fontSpec) return *e;
    const QFont font = toQFont(fontSpec);
    entries_.push_back(std::make_unique<Entry>(Entry{fontSpec, font, QFontMetricsF(font)}));
    return *entries_.back();
}

QStringList FontCache::breakLines(const FontSpec& fontSpec, const QString& text, double width) {
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(u'\r', u'\n');
    flat.replace(u'\n', QChar::LineSeparator);

    QTextLayout layout(flat, font(fontSpec));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = flat.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines.append(piece);
    }
    layout.endLayout();
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

} // namespace korva::report
