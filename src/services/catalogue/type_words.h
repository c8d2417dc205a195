#pragma once

#include "platform/soap/value_kind.h"

#include <QString>

#include <optional>

namespace korva::services {

// The scalar kind named by the tables' words ("text", "wide text",
// "integer", "64-bit integer", "16-bit integer", "byte", "double",
// "Boolean", "decimal", "date-time", "variant", "XML document"); nullopt for
// anything else, which then names a declared type.
std::optional<soap::ValueKind> scalarKind(const QString& words);

// One element as the tables write it: "Name type words flags", where a type
// may be "Name of namespace.path".
struct ElementDecl {
    QString name;
    QString type;     // scalar words or a type name
    QString typePath; // the namespace path after "of", when given
    int flags = 0;
};
// Throws korva::Exception on a malformed element.
ElementDecl parseElement(const QString& text);

// One parameter: "[in-out |out ]name: type".
struct ParameterDecl {
    enum class Mode { Const, InOut, Out };
    QString name;
    QString type;
    Mode mode = Mode::Const;
};
ParameterDecl parseParameter(const QString& text);

} // namespace korva::services
