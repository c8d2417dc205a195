#include "font_cache.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace korva::report {

bool FontCache::isSimpleChar(char16_t c) {
    // No 'f' (it starts the f-ligatures) and nothing outside ASCII, where
    // composition or contextual forms could change the glyphs.
    if (c >= u'0' && c <= u'9') return true;
    if (c >= u'A' && c <= u'Z') return true;
    if (c >= u'a' && c <= u'z') return c != u'f';
    switch (c) {
    case u' ':
    case u'.':
    case u',':
    case u':':
    case u';':
    case u'/':
    case u'-':
    case u'+':
    case u'(':
    case u')':
    case u'%':
    case u'#':
    case u'<':
    case u'>':
    case u'*':
    case u'=': return true;
    default: return false;
    }
}

void FontCache::buildTable(Entry& e) {
    e.raw = QRawFont::fromFont(e.font);
    if (!e.raw.isValid()) return;
    QString sample;
    for (char16_t c = 32; c < 127; ++c)
        if (isSimpleChar(c)) sample.append(QChar(c));
    const QList<quint32> glyphs = e.raw.glyphIndexesForString(sample);
    if (glyphs.size() != sample.size()) return;
    const QList<QPointF> advances = e.raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (glyphs[i] == 0) continue; // missing glyph: such text goes through the shaper
        const auto c = static_cast<std::size_t>(sample[i].unicode());
        e.table.glyph[c] = glyphs[i];
        e.table.advance[c] = advances[i].x();
    }
    // The table stands in for the shaper only where both give the same width.
    QString present;
    for (const QChar c : sample)
        if (e.table.glyph[c.unicode()] != 0) present.append(c);
    double tableWidth = 0;
    for (const QChar c : present) tableWidth += e.table.advance[c.unicode()];
    e.tableUsable = std::abs(tableWidth - e.metrics.horizontalAdvance(present)) < 1e-6;
}

FontCache::Entry& FontCache::entry(const FontSpec& fontSpec) {
    // Items of one element share its font's family string: the last entry,
    // checked by that string's address first, answers most calls.
    if (last_ && last_->fontSpec.family.constData() == fontSpec.family.constData() &&
        last_->fontSpec.pointSize == fontSpec.pointSize && last_->fontSpec.bold == fontSpec.bold &&
        last_->fontSpec.italic == fontSpec.italic)
        return *last_;
    for (auto& e : entries_)
        if (e->fontSpec == fontSpec) return *(last_ = e.get());
    const QFont font = toQFont(fontSpec);
    const QFontMetricsF metrics(font);
    entries_.push_back(std::make_unique<Entry>(
        Entry{fontSpec, font, metrics, metrics.ascent(), metrics.height(), QRawFont(), false, {}, {}, {}}));
    buildTable(*entries_.back());
    return *(last_ = entries_.back().get());
}

bool FontCache::isSimple(const Entry& e, const QString& text) {
    if (!e.tableUsable) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || e.table.glyph[u] == 0) return false;
    }
    return true;
}

double FontCache::width(const FontSpec& fontSpec, const QString& text) {
    Entry& e = entry(fontSpec);
    if (!isSimple(e, text)) {
        // Captions and descriptions repeat page after page; the memo is bounded
        // so that a long report of distinct texts does not grow it.
        if (const auto it = e.shapedWidths.constFind(text); it != e.shapedWidths.constEnd()) return *it;
        if (e.shapedWidths.size() >= 4096) e.shapedWidths.clear();
        const double w = e.metrics.horizontalAdvance(text);
        e.shapedWidths.insert(text, w);
        return w;
    }
    double w = 0;
    for (const QChar c : text) w += e.table.advance[c.unicode()];
    return w;
}

bool FontCache::appendGlyphs(const FontSpec& fontSpec, const QString& text, QPointF at, QList<quint32>& glyphs,
                             QList<QPointF>& positions) {
    Entry& e = entry(fontSpec);
    if (!isSimple(e, text)) return false;
    double x = at.x();
    for (const QChar c : text) {
        glyphs.append(e.table.glyph[c.unicode()]);
        positions.append(QPointF(x, at.y()));
        x += e.table.advance[c.unicode()];
    }
    return true;
}

std::optional<QGlyphRun> FontCache::glyphRun(const FontSpec& fontSpec, const QString& text) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    if (!appendGlyphs(fontSpec, text, QPointF(0, 0), glyphs, positions)) return std::nullopt;
    QGlyphRun run;
    run.setRawFont(rawFont(fontSpec));
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

QList<QGlyphRun> FontCache::shapedRuns(const FontSpec& fontSpec, const QString& text) {
    Entry& e = entry(fontSpec);
    if (const auto it = e.shapedGlyphs.constFind(text); it != e.shapedGlyphs.constEnd()) return *it;
    if (e.shapedGlyphs.size() >= 1024) e.shapedGlyphs.clear(); // bounded, as the widths
    QTextLayout layout(text, e.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    if (QTextLine line = layout.createLine(); line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // The runs stand on the line's baseline, known once the line is laid out.
    const double ascent = layout.lineCount() > 0 ? layout.lineAt(0).ascent() : 0.0;
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p.ry() -= ascent;
        run.setPositions(positions);
    }
    return *e.shapedGlyphs.insert(text, runs);
}

QPointF FontCache::baselineOrigin(const TextItem& item) {
    double x = item.rect.left();
    if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double free = item.rect.width() - width(item.font, item.text);
        x += (item.alignment & Qt::AlignRight) ? free : free / 2;
    }
    return QPointF(x, item.rect.top() + ascent(item.font));
}

QStringList FontCache::breakLines(const FontSpec& fontSpec, const QString& text, double lineWidth) {
    // Simple text clearly narrower than the line is the one line it was (the
    // common case for memo columns); the margin keeps borderline widths, where
    // the layout's rounding decides, with the full line breaker.
    if (Entry& e = entry(fontSpec); isSimple(e, text) && width(fontSpec, text) < lineWidth - 1.0) {
        QString line = text;
        while (!line.isEmpty() && line.back() == u' ') line.chop(1);
        return {line};
    }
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
        line.setLineWidth(lineWidth);
        QString piece = flat.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator)) piece.chop(1);
        lines.append(piece);
    }
    layout.endLayout();
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

} // namespace korva::report
