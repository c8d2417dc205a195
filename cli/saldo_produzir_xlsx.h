#pragma once

#include <QString>

namespace korva {
namespace db {
class Query;
}
namespace cli {

// Report R201's rows as a workbook through the typed spreadsheet export:
// the thirteen columns in the report's order, weights as numbers shown with
// three decimals, the production date as a date cell. Returns the row count.
int saldoProduzirXlsx(db::Query& linhas, const QString& path);

} // namespace cli
} // namespace korva
