/*
 * Runs the declaration units' initializations in list order and builds the field maps just before
 * the unit at index 11. Finalization runs in reverse, frees the maps just after that unit, then
 * shuts down the SOAP run time.
 */
#include "unidades_declaracao.h"

#include "jsonmaps/udedados_para_json.h"
#include "platform/soap/soap_runtime.h"
#include "services/declaration_units.h"

namespace korva {

namespace {
// The field maps initialize after this many declaration units.
constexpr std::size_t kUnidadesAntesDosMapas = 11;
} // namespace

void IniciaUnidadesDeclaracao() {
    const auto unidades = services::declarationUnits();
    for (std::size_t i = 0; i < unidades.size(); ++i) {
        if (i == kUnidadesAntesDosMapas) jsonmaps::InicializaUDeDadosParaJSON();
        unidades[i]->initialization();
    }
}

void FinalizaUnidadesDeclaracao() {
    const auto unidades = services::declarationUnits();
    // The test i-- > 0 visits size-1 down to 0 without an unsigned wrap.
    for (std::size_t i = unidades.size(); i-- > 0;) {
        unidades[i]->finalization();
        if (i == kUnidadesAntesDosMapas) jsonmaps::FinalizaUDeDadosParaJSON();
    }
    soap::finalizeSoapRuntime();
}

} // namespace korva
