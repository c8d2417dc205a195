#pragma once

#include "unit_builder.h"

namespace korva::services {

// A unit whose types are listed in full in its table ([types NAMESPACE]
// lines "class", "array", "alias", in registration order), with its item
// names and method and parameter informations given row by row.
std::unique_ptr<BuiltUnit> buildExplicitUnit(const TableText& table);

} // namespace korva::services
