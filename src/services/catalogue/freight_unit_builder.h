#pragma once

#include "unit_builder.h"

namespace korva::services {

// A freight-integration unit: its interface and operations, its suffixed
// class names, and the types its operations reach through the shared freight
// table (directly, or through the elements of types whose element lists are
// known). Every complex type gets a type class and an element class; every
// operation registers its method information and its parameters by the
// freight rule.
std::unique_ptr<BuiltUnit> buildFreightUnit(const TableText& table);

} // namespace korva::services
