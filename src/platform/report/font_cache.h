#pragma once

#include "font_spec.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::report {

// Fonts and their metrics by FontSpec, built once per spec. Layout and every
// renderer measure through this class, so they agree on every width.
class FontCache {
public:
    const QFont& font(const FontSpec& spec) { return entry(spec).font; }
    const QFontMetricsF& metrics(const FontSpec& spec) { return entry(spec).metrics; }
    double width(const FontSpec& spec, const QString& text) {
        return metrics(spec).horizontalAdvance(text);
    }
    double lineHeight(const FontSpec& spec) { return metrics(spec).height(); }

    // Breaks text into lines no wider than `width` (at word boundaries, or
    // anywhere when one word is wider); line breaks in the text are kept.
    QStringList breakLines(const FontSpec& spec, const QString& text, double width);

private:
    struct Entry {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };
    Entry& entry(const FontSpec& spec);

    std::vector<std::unique_ptr<Entry>> entries_; // a handful per report: a linear search wins
};

} // namespace korva::report
