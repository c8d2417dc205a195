#pragma once

#include "font_spec.h"
#include "page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace korva::report {

// Fonts and their metrics by FontSpec, built once per font description. Layout and every
// renderer measure through this class, so they agree on every width.
//
// Most report text is digits, separators and plain capitals. For such "simple" text
// (characters where no ligature or contextual form can apply) the glyphs and their
// advances come from a per-font table instead of a full shaping pass; the result is
// the same glyphs at the same places, checked against the shaper when the font is
// first used. Other text goes through Qt's shaping.
class FontCache {
public:
    const QFont& font(const FontSpec& fontSpec) { return entry(fontSpec).font; }
    const QFontMetricsF& metrics(const FontSpec& fontSpec) { return entry(fontSpec).metrics; }
    double width(const FontSpec& fontSpec, const QString& text);
    // Asked for every text item: kept as numbers, since each QFontMetricsF call
    // looks the font engine up again under Qt's font cache lock.
    double lineHeight(const FontSpec& fontSpec) { return entry(fontSpec).height; }
    double ascent(const FontSpec& fontSpec) { return entry(fontSpec).ascent; }

    // The glyphs of simple text, placed from a baseline origin at (0, 0); nothing
    // for text that needs shaping (draw that with QPainter::drawText).
    std::optional<QGlyphRun> glyphRun(const FontSpec& fontSpec, const QString& text);
    // Appends the glyphs of simple text with their positions from the baseline
    // origin `at`, so several texts of one font can go out as one run. Returns
    // false, appending nothing, for text that needs shaping.
    bool appendGlyphs(const FontSpec& fontSpec, const QString& text, QPointF at, QList<quint32>& glyphs,
                      QList<QPointF>& positions);
    const QRawFont& rawFont(const FontSpec& fontSpec) { return entry(fontSpec).raw; }
    // The font's table of glyphs and advances by ASCII code when `text` is simple
    // (every character in it has its entry), null when it needs shaping.
    struct GlyphTable {
        std::array<quint32, 128> glyph{}; // 0 where not simple or missing
        std::array<double, 128> advance{};
    };
    const GlyphTable* simpleGlyphs(const FontSpec& fontSpec, const QString& text) {
        const Entry& e = entry(fontSpec);
        return isSimple(e, text) ? &e.table : nullptr;
    }
    // The glyphs of any text as Qt's shaper places them for QPainter::drawText,
    // from a baseline origin at (0, 0): one run per font the text needs.
    QList<QGlyphRun> shapedRuns(const FontSpec& fontSpec, const QString& text);

    // Where a text item's baseline starts: its alignment applied within its box.
    QPointF baselineOrigin(const TextItem& item);

    // Breaks text into lines no wider than `width` (at word boundaries, or
    // anywhere when one word is wider); line breaks in the text are kept.
    QStringList breakLines(const FontSpec& fontSpec, const QString& text, double width);

    // The characters that may take the table path, when the font has their glyphs.
    static bool isSimpleChar(char16_t c);

private:
    struct Entry {
        FontSpec fontSpec;
        QFont font;
        QFontMetricsF metrics;
        double ascent = 0;
        double height = 0;
        QRawFont raw;
        bool tableUsable = false;
        GlyphTable table;                    // by ASCII code
        QHash<QString, double> shapedWidths; // text that took the shaper, e.g. captions
        QHash<QString, QList<QGlyphRun>> shapedGlyphs;
    };
    Entry& entry(const FontSpec& fontSpec);
    static void buildTable(Entry& e);
    static bool isSimple(const Entry& e, const QString& text);

    std::vector<std::unique_ptr<Entry>> entries_; // a handful per report: a linear search wins
    Entry* last_ = nullptr;
};

} // namespace korva::report
