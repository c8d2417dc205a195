#pragma once

#include <QString>

namespace korva::jsonmaps {

// The JSON type of a field, in declaration order.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

QString nomeDoTipo(TJSONTipoCampo tipo); // "tpString" ...

} // namespace korva::jsonmaps
