#pragma once

#include "invokable_registry.h"
#include "registry_call.h"
#include "remotable_type_registry.h"

#include <vector>

namespace korva::soap {

// The SOAP run time's two registries. They are created on first use, hold
// every registration until the run time is finalized, and are then freed
// together with their records. Load and unload run on one thread; nothing
// here is locked.
TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemTypeRegistry();

// Every registry call since the registries were created, in call order.
const std::vector<RegistryCall>& registryCalls();
// Whether the registries exist (created and not yet finalized).
bool registriesExist();
// Frees both registries with every registration: the run time's unload step.
void finalizeSoapRuntime();

} // namespace korva::soap
