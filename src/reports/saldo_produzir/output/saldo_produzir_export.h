#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace korva {

namespace db {
class Query;
}
class RelatorioSaldoProduzirReport;

// Output of report R201's rows for other programs: CSV (a header with the
// thirteen column names, "." as decimal point, weights at full precision,
// ISO-8601 dates, empty for null) and JSON (an array of objects with the same
// names; null for null). Both read the query from its first row.
QByteArray saldoProduzirCsv(db::Query& query);
QByteArray saldoProduzirJson(db::Query& query);

// The printed report as a PDF file, written only when generation succeeds.
// Returns the number of pages.
int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, const QString& fileName);
// The same PDF written into `device` (open for writing) as its pages are made.
int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, QIODevice& device);

} // namespace korva
