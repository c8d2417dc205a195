/*
 * Hands a workbook to openpyxl in a python3 child process and parses the JSON it prints, a list of
 * sheets with their rows of cells and the column widths set by hand.
 */
#include "workbook_reader.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace korva::test {

namespace {
// Dates become ISO text, and a cell with a date format reports type "d" in place of openpyxl's
// data type.
const char* const kScript = R"PY(
import json, sys, datetime
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in wb.worksheets:
    rows = []
    for row in ws.iter_rows():
        cells = []
        for c in row:
            if c.value is None:
                cells.append(None)
                continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date)):
                v = v.isoformat()
            cells.append({"type": "d" if c.is_date else c.data_type, "value": v, "format": c.number_format})
        rows.append(cells)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    out["sheets"].append({"name": ws.title, "rows": rows, "widths": widths})
print(json.dumps(out))
)PY";
} // namespace

QJsonObject readWorkbook(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    // EXPECT rather than ASSERT lets the function still return a value, an empty object when
    // parsing fails, while the test is marked failed.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    return doc.object();
}

} // namespace korva::test
