#pragma once

#include "declaration_unit.h"

#include <vector>

namespace korva::services {

// The twelve declaration units in their load order.
std::vector<DeclarationUnit*> declarationUnits();
// One unit by name; nullptr when there is none.
DeclarationUnit* declarationUnit(const QString& name);

} // namespace korva::services
