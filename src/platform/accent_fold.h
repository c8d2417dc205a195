#pragma once

#include <QString>

namespace korva {

// Letters without their accents, one character for one character ("Suína"
// gives "Suina", "ç" gives "c"), so that a position found in the folded text
// is the same position in the original. A character whose canonical
// decomposition starts with a letter becomes that letter; every other
// character (ø, ß, digits, a combining mark on its own) stays as it is.
QString foldAccents(const QString& text);

} // namespace korva
