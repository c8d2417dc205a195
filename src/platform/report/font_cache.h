#pragma once

#include "font_spec.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::report {

// Fonts and their metrics by FontSpec, built once per font description. Layout and every
// renderer measure through this class, so they agree on every width.
class FontCache {
public:
    const QFont& font(const FontSpec& fontSpec) { return entry(fontSpec).font; }
    const QFontMetricsF& metrics(const FontSpec& fontSpec) { return entry(fontSpec).metrics; }
    double width(const FontSpec& fontSpec, const QString& text) {
        return metrics(fontSpec).horizontalAdvance(text);
    }
    double lineHeight(const FontSpec& fontSpec) { return metrics(fontSpec).height(); }

    // Breaks text into lines no wider than `width` (at word boundaries, or
    // anywhere when one word is wider); line breaks in the text are kept.
    QStringList breakLines(const FontSpec& fontSpec, const QString& text, double width);

private:
    struct Entry {
        FontSpec fontSpec;
        QFont font;
        QFontMetricsF metrics;
    };
    Entry& entry(const FontSpec& fontSpec);

    std::vector<std::unique_ptr<Entry>> entries_; // a handful per report: a linear search wins
};

} // namespace korva::report
