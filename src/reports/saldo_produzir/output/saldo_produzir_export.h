#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace korva {

namespace db {
class Query;
}
class RelatorioSaldoProduzirReport;

// Output of report R201's rows for other programs: CSV (a header with the
// thirteen column names, "." as decimal point, weights at full precision,
// ISO-8601 dates, empty for null) and JSON (an array of objects with the same
// names; null for null). Both read the query once, from its first row, and
// write each row into `out` (open for writing) as it is read, so a report of
// any length takes the memory of one row; a failed write is kept by the
// device. `rowDone`, when set, hears the number of rows done after each row.
// Both return the number of rows.
qint64 saldoProduzirCsv(db::Query& query, QIODevice& out, const std::function<void(qint64)>& rowDone = {});
qint64 saldoProduzirJson(db::Query& query, QIODevice& out, const std::function<void(qint64)>& rowDone = {});

// The printed report as a PDF file, written only when generation succeeds.
// Returns the number of pages.
int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, const QString& fileName);
// The same PDF written into `device` (open for writing) as its pages are made;
// `pageMade`, when set, hears the number of pages made after each page.
int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, QIODevice& device,
                     const std::function<void(qint64)>& pageMade = {});

} // namespace korva
