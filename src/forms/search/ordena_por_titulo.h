#pragma once

#include <QString>

namespace korva {

namespace db {
class Query;
}

// The title-click sort of the parameter search dialog, for any grid over a
// query: rewrites the query's where/order by tail so that it sorts by the
// clicked field, ascending, or descending when it was already sorted
// ascending by that field; keeps the parameter values and reopens. When the
// new text fails to open, says "Erro no filtro!", puts the old text back,
// reopens it and ends with the silent abort.
void OrdenaPorTitulo(db::Query& query, const QString& fieldName);

} // namespace korva
