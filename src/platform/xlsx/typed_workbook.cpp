/*
 * Exports an open query into an xlsx workbook, choosing for each field whether its cell holds a
 * number, a date or text. The two public overloads differ only in where the workbook goes; both
 * pass their target to writeRows, which hands it to the matching Workbook constructor. writeRows
 * first resolves the columns and their number formats. Only then does it create the workbook and
 * its sheets, write the header row and one row per record through writeTyped, and save last, so a
 * throw before save leaves no workbook written.
 */
#include "typed_workbook.h"

#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/xlsx/workbook.h"

#include <limits>
#include <vector>

namespace korva {

namespace {

void writeTyped(xlsx::Worksheet& sheet, int row, int column, const db::Field& field, const QString& numberFormat,
                const TypedWorkbookOptions& options) {
    // A null writes nothing, so its cell stays empty.
    if (field.isNull()) return;
    switch (field.kind()) {
    case db::FieldKind::Float: sheet.writeNumber(row, column, field.asFloat(), numberFormat); return;
    case db::FieldKind::Integer: {
        const double v = field.asFloat();
        // The value is compared as a double, so an integer such as 3,000,000,000 fails the 32-bit
        // range and falls through to writeString.
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
            sheet.writeNumber(row, column, v, numberFormat);
            return;
        }
        break; // a larger integer: its text, as spreadsheets would round it
    }
    case db::FieldKind::DateTime: {
        const DateTime value = field.asDateTime();
        // A value whose time is zero takes the date-only format; any other takes the date-time
        // format.
        sheet.writeDateTime(row, column, value, value.isMidnight() ? options.dateFormat : options.dateTimeFormat);
        return;
    }
    default: break;
    }
    // Every other kind, and integers outside 32 bits, is written as its display text; an empty
    // text leaves the cell empty.
    sheet.writeString(row, column, field.asString());
}

// The columns are resolved before the output is opened, so a field that is
// not there fails without touching a file.
template <typename Output> int writeRows(db::Query& query, Output& output, const TypedWorkbookOptions& options) {
    std::vector<int> columns;
    if (options.fields.isEmpty()) {
        for (int i = 0; i < query.fieldCount(); ++i) columns.push_back(i);
    } else {
        for (const QString& name : options.fields) columns.push_back(query.fieldByName(name).index());
    }
    std::vector<QString> formats;
    for (int index : columns) {
        QString format;
        const QString name = query.field(index).name();
        // The scan is linear because QHash keys compare with case. A field with no matching key
        // keeps an empty format, which the workbook writes with the library's default format.
        for (auto it = options.numberFormats.cbegin(); it != options.numberFormats.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) format = it.value();
        formats.push_back(format);
    }

    // Output is either a QString path or an OutputTarget, so this line picks the matching Workbook
    // constructor; a path is opened only here, after every column has been resolved.
    xlsx::Workbook book(output);
    xlsx::Worksheet sheet = book.addWorksheet(options.sheetName);
    // Added after the data sheet, so the data sheet stays first.
    if (options.appendEmptySheet) book.addWorksheet();

    // Rewinds the query, in case it was read before.
    query.first();
    // The header names the fields as asked for, else as the query names them.
    for (std::size_t c = 0; c < columns.size(); ++c)
        sheet.writeString(0, static_cast<int>(c),
                          options.fields.isEmpty() ? query.field(columns[c]).name()
                                                   : options.fields[static_cast<qsizetype>(c)]);
    // Row 0 holds the header, so data rows start at 1.
    int row = 1;
    for (; !query.eof(); query.next(), ++row) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            writeTyped(sheet, row, static_cast<int>(c), query.field(columns[c]), formats[c], options);
        // At this point row equals the number of data rows written so far.
        if (options.rowWritten) options.rowWritten(row);
    }
    book.save();
    // The loop leaves row one past the last data row: three records leave it at 4 and return 3,
    // and an empty query returns 0.
    return row - 1;
}

} // namespace

int writeTypedWorkbook(db::Query& query, const QString& path, const TypedWorkbookOptions& options) {
    return writeRows(query, path, options);
}

int writeTypedWorkbook(db::Query& query, output::OutputTarget& output, const TypedWorkbookOptions& options) {
    return writeRows(query, output, options);
}

} // namespace korva
