#include "declaration_units.h"

namespace korva::services {

namespace tables {
extern const char* const ws_integracao_ravex;
extern const char* const ws_integracao_safetrace;
extern const char* const ws_cep;
extern const char* const ws_cargas;
extern const char* const ws_nfe;
extern const char* const ws_cte;
extern const char* const ws_mdfe;
extern const char* const invoice_care_services1;
extern const char* const ws_mde;
extern const char* const u_roterizacao_visilog_ws;
extern const char* const ws_pamcard;
extern const char* const u_averbacao_seguro_atm;
} // namespace tables

std::vector<DeclarationUnit*> declarationUnits() {
    static DeclarationUnit units[] = {
        {QStringLiteral("WSIntegracaoRavex"), tables::ws_integracao_ravex},
        {QStringLiteral("WSIntegracaoSafeTrace"), tables::ws_integracao_safetrace},
        {QStringLiteral("WS_CEP"), tables::ws_cep},
        {QStringLiteral("WSCargas"), tables::ws_cargas},
        {QStringLiteral("WSNFe"), tables::ws_nfe},
        {QStringLiteral("WSCTe"), tables::ws_cte},
        {QStringLiteral("WSMDFe"), tables::ws_mdfe},
        {QStringLiteral("InvoiceCareServices1"), tables::invoice_care_services1},
        {QStringLiteral("WS_MDE"), tables::ws_mde},
        {QStringLiteral("U_RoterizacaoVisilogWS"), tables::u_roterizacao_visilog_ws},
        {QStringLiteral("WS_PamCard"), tables::ws_pamcard},
        {QStringLiteral("U_AverbacaoSeguroATM"), tables::u_averbacao_seguro_atm},
    };
    std::vector<DeclarationUnit*> list;
    for (DeclarationUnit& u : units) list.push_back(&u);
    return list;
}

DeclarationUnit* declarationUnit(const QString& name) {
    for (DeclarationUnit* u : declarationUnits())
        if (u->name() == name) return u;
    return nullptr;
}

} // namespace korva::services
