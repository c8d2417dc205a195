#include "accent_fold.h"

#include <QChar>

namespace korva {

namespace {

// The base letter of a precomposed character: its canonical decomposition's
// first character, decomposed again ("ǖ" is "ü" and a macron, "ü" is "u" and a
// diaeresis). Characters outside the basic plane are never folded, so the
// length cannot change.
QChar baseLetter(QChar c) {
    while (c.decompositionTag() == QChar::Canonical) {
        const QString parts = c.decomposition();
        if (parts.isEmpty() || parts[0].isSurrogate() || !parts[0].isLetter()) break;
        c = parts[0];
    }
    return c;
}

} // namespace

QString foldAccents(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (!c.isSurrogate() && c.unicode() >= 0x80) c = baseLetter(c);
    return out;
}

} // namespace korva
