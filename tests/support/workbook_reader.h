#pragma once

#include <QJsonObject>
#include <QString>

namespace korva::test {

// Reads a workbook with an independent reader (openpyxl under the system's
// python3) and returns what it found:
//   {"sheets": [{"name": "...", "rows": [[cell, ...], ...], "widths": {"A": 12.7, ...}}]}
// where a cell is null when empty, else {"type": "n"|"s"|"d"|..., "value": ...,
// "format": "..."}; date cells carry their value as "YYYY-MM-DDTHH:MM:SS".
// Fails the test (and returns {}) when the reader does not accept the file.
QJsonObject readWorkbook(const QString& path);

} // namespace korva::test
