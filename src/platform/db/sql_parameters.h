#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {

// Named parameters of a statement text, found by the translator's own lexer
// so that a query asks values for exactly the names its translation binds.
// Names are compared without case and a name used several times is one
// parameter. Two colons in a row are one literal colon and start no
// parameter. Nothing inside string literals, quoted identifiers or comments
// is a parameter.
struct SqlParameters {
    // Distinct names in order of first appearance, as first written.
    QStringList names;
};

SqlParameters parseSqlParameters(const QString& text);

} // namespace korva::db
