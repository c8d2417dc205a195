#pragma once

namespace korva {

// The initializations of the SOAP declaration units and of the field-map
// unit, in the module's load order: the twelve declaration units, with the
// field maps built between the payment-card unit (11th) and the
// cargo-insurance unit (12th). Runs before IniciaModulo, as the loader runs
// unit initializations before the module's start-up.
void IniciaUnidadesDeclaracao();

// At unload, after FinalizaModulo: the finalizations in reverse order (the
// declaration units only step their counters back; the field maps are
// freed), then the SOAP run time's, which frees both registries with every
// registration.
void FinalizaUnidadesDeclaracao();

} // namespace korva
