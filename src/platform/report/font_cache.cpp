#include "font_cache.h"

#include <QTextLayout>
#include <QTextOption>

namespace korva::report {

FontCache::Entry& FontCache::entry(const FontSpec& spec) {
    for (auto& e : entries_)
        if (e->spec == spec) return *e;
    const QFont font = toQFont(spec);
    entries_.push_back(std::make_unique<Entry>(Entry{spec, font, QFontMetricsF(font)}));
    return *entries_.back();
}

QStringList FontCache::breakLines(const FontSpec& spec, const QString& text, double width) {
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(u'\r', u'\n');
    flat.replace(u'\n', QChar::LineSeparator);

    QTextLayout layout(flat, font(spec));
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
