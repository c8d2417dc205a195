#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace korva {

namespace db {
class Query;
}
namespace output {
class OutputTarget;
}

struct TypedWorkbookOptions {
    QString sheetName = QStringLiteral("Relatório");
    // A second, empty sheet after the data sheet (named "Sheet2").
    bool appendEmptySheet = true;
    // The fields written, in order, headed by these names; empty means
    // every field of the query, headed by the query's names.
    QStringList fields;
    // Number formats of numeric fields by field name (without regard to case), e.g. "#,##0.000".
    QHash<QString, QString> numberFormats;
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    QString dateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    // When set, hears the number of data rows written after each row (a batch run shows it).
    std::function<void(qint64 rows)> rowWritten;
};

// Writes the rows of an open query into a workbook at `path`, one cell per
// field by its type, so a spreadsheet can calculate with them: the header row
// holds the field names; floating-point fields become numbers, integers that
// fit 32 bits become whole numbers, dates and date-times real date cells
// (date format when the time is midnight), and every other value (larger
// integers, texts such as "00123") its display text. A null is an empty cell.
// Reads the query from its first row. Throws korva::Exception on failure; an
// existing file at `path` is replaced only when the workbook is complete.
// Returns the number of data rows written.
int writeTypedWorkbook(db::Query& query, const QString& path, const TypedWorkbookOptions& options = {});
// The same workbook written into `output`, which its owner commits.
int writeTypedWorkbook(db::Query& query, output::OutputTarget& output, const TypedWorkbookOptions& options = {});

} // namespace korva
