#pragma once

#include <QString>

#include <functional>

namespace korva {
namespace db {
class Query;
}
namespace cli {

// Report R201's rows as a workbook through the typed spreadsheet export:
// the thirteen columns in the report's order, weights as numbers shown with
// three decimals, the production date as a date cell. Returns the row count;
// `rowWritten`, when set, hears the count after each row.
int saldoProduzirXlsx(db::Query& linhas, const QString& path, const std::function<void(qint64)>& rowWritten = {});

} // namespace cli
} // namespace korva
