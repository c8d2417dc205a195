#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {

// Named parameters of a statement text: a colon followed by a name of
// letters, digits and underscores. Names are compared without case and a name
// used several times is one parameter. Two colons in a row are one literal
// colon and start no parameter. Nothing inside string literals, quoted
// identifiers or comments is a parameter.
struct SqlParameters {
    // Distinct names in order of first appearance, as first written.
    QStringList names;
};

SqlParameters parseSqlParameters(const QString& text);

// The text with every parameter replaced by "?N" (N = 1-based index into
// `names`) and every "::" outside literals and comments by ":". Used by
// drivers that take the text without dialect translation.
QString toPositionalPlaceholders(const QString& text, const SqlParameters& params);

} // namespace korva::db
