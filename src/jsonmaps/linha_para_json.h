#pragma once

#include "lista_campos.h"

#include "platform/db/query.h"
#include "platform/variant.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <optional>

namespace korva::jsonmaps {

// A row's value by column name; nullopt when the row has no such column.
using LeitorDeLinha = std::function<std::optional<Variant>(const QString& coluna)>;

// The current row of an open query (column names without case).
LeitorDeLinha leitorDaQuery(const db::Query& query);

// The JSON object of one row by a field map. An entry with a JSON field name
// takes its value from its dataset column (an entry without a column, or
// whose column the row lacks, is left out); an entry without names (the
// maps keyed by JSON field) takes the column named like its key. Values are
// typed by TJSONTipoCampo: see valorJSON. Throws EConvertError naming the
// field when a value does not fit its type.
QJsonObject linhaParaJSON(const ListaCampos& lista, const LeitorDeLinha& linha);

// One value as the interface expects it: null stays null; tpString gives
// text (dates as "dd/mm/yyyy", with the time when not midnight, numbers
// without a thousands separator and with a point); tpNumeric a number;
// tpInteger an integer; tpBoolean true or false (also from 1/0 and
// S/N, Sim/Não, True/False texts); tpDate "yyyy-mm-dd"; tpDateTime
// "yyyy-mm-ddThh:nn:ss"; tpMoney a number rounded to the cent.
QJsonValue valorJSON(const Variant& valor, TJSONTipoCampo tipo, const QString& campo);

} // namespace korva::jsonmaps
