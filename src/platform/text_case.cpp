/*
 * Changes case one code point at a time with Qt's per-character mapping. It walks the UTF-16 text
 * and joins surrogate pairs so that characters outside the basic plane are mapped as well.
 */
#include "text_case.h"

#include <QChar>

namespace korva {
namespace {

template <typename Map> QString foldEach(const QString& text, Map map) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate with no low surrogate after it falls to the single-unit branch and is
        // mapped on its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t folded = map(QChar::surrogateToUcs4(c, text[i + 1]));
            out += QString::fromUcs4(&folded, 1);
            ++i;
        } else {
            const char32_t folded = map(c.unicode());
            // A mapped code point that needs two UTF-16 units is written out as a surrogate pair.
            out += QChar::requiresSurrogates(folded) ? QString::fromUcs4(&folded, 1)
                                                     : QString(QChar(static_cast<char16_t>(folded)));
        }
    }
    return out;
}

} // namespace

QString foldUpper(const QString& text) {
    return foldEach(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString foldLower(const QString& text) {
    return foldEach(text, [](char32_t c) { return QChar::toLower(c); });
}

} // namespace korva
