#pragma once

#include <QtGlobal>

#include <functional>

namespace korva {
namespace db {
class Query;
}
namespace output {
class OutputTarget;
}
namespace cli {

// Report R201's rows as a workbook through the typed spreadsheet export:
// the thirteen columns in the report's order, weights as numbers shown with
// three decimals, the production date as a date cell, written into `output`
// (its owner commits it). Returns the row count; `rowWritten`, when set,
// hears the count after each row.
int saldoProduzirXlsx(db::Query& linhas, output::OutputTarget& output,
                      const std::function<void(qint64)>& rowWritten = {});

} // namespace cli
} // namespace korva
