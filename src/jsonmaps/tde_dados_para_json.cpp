/*
 * Gives each TJSONTipoCampo its enumerator name for error messages, and builds a column-to-field
 * entry by moving its two names in.
 */
#include "tde_dados_para_json.h"

namespace korva::jsonmaps {

QString nomeDoTipo(TJSONTipoCampo tipo) {
    switch (tipo) {
    case TJSONTipoCampo::tpString: return QStringLiteral("tpString");
    case TJSONTipoCampo::tpNumeric: return QStringLiteral("tpNumeric");
    case TJSONTipoCampo::tpInteger: return QStringLiteral("tpInteger");
    case TJSONTipoCampo::tpBoolean: return QStringLiteral("tpBoolean");
    case TJSONTipoCampo::tpDate: return QStringLiteral("tpDate");
    case TJSONTipoCampo::tpDateTime: return QStringLiteral("tpDateTime");
    case TJSONTipoCampo::tpMoney: return QStringLiteral("tpMoney");
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return {};
}

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {}

} // namespace korva::jsonmaps
