#pragma once

#include "lista_campos.h"

namespace korva::jsonmaps {

// The five field maps of the boleto registration interface: built by the
// unit's initialization at load, freed by its finalization at unload, null
// outside that span. Nothing in the module reads them.
extern ListaCampos* ListaCamposTitulo;
extern ListaCampos* ListaCamposImpressao;
extern ListaCampos* ListaCamposCedente;
extern ListaCampos* ListaCamposConta;
extern ListaCampos* ListaCamposConvenio;

// A per-unit counter makes each run once: only the first initialization
// builds, only the finalization that brings the counter back to zero frees.
void InicializaUDeDadosParaJSON();
void FinalizaUDeDadosParaJSON();
int contadorUDeDadosParaJSON();

} // namespace korva::jsonmaps
