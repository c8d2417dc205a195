#pragma once

#include "tjson_tipo_campo.h"

#include <vector>

namespace korva::jsonmaps {

// One row of a field map whose key is the dataset column.
struct CampoComColuna {
    const char* coluna; // may be empty
    const char* campoApi;
    TJSONTipoCampo tipo;
};
// One row of a field map whose key is the JSON field.
struct CampoPorChave {
    const char* campoApi;
    TJSONTipoCampo tipo;
};

extern const std::vector<CampoComColuna> kCamposTitulo;
extern const std::vector<CampoComColuna> kCamposImpressao;
extern const std::vector<CampoPorChave> kCamposCedente;
extern const std::vector<CampoPorChave> kCamposConta;
extern const std::vector<CampoPorChave> kCamposConvenio;

} // namespace korva::jsonmaps
