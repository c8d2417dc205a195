#pragma once

#include <QString>

namespace korva {

// Upper and lower case the way the host's server folds text: every letter,
// accented ones included, one character for one character (so "ß" stays "ß"
// and the length never changes). The search dialogs fold the user's word with
// these and the embedded engine's Upper/Lower fold the column side with them,
// so both sides of a case-insensitive search always agree.
QString foldUpper(const QString& text);
QString foldLower(const QString& text);

} // namespace korva
