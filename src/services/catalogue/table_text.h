#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::services {

// One section of a declaration table: a "[header argument]" line followed by
// rows. A row is either a table row ("| a | b |", kept as its cells) or a
// plain line. Comment lines ("# ...") and blank lines are dropped.
struct TableSection {
    QString header;   // "operations", "types", ...
    QString argument; // the rest of the header line ("ICargas", "{tracking}")
    struct Row {
        int line = 0;
        QStringList cells; // table row cells, trimmed
        QString text;      // a plain line; empty for a table row
        bool isTableRow() const { return text.isEmpty(); }
    };
    std::vector<Row> rows;
};

struct TableText {
    QString unit; // from the "unit NAME" line, when present
    std::vector<TableSection> sections;

    // Parses the text; throws korva::Exception naming the table and line on a
    // malformed row.
    static TableText parse(const QString& tableName, const QString& text);
    // Sections with that header, in order.
    std::vector<const TableSection*> sectionsNamed(const QString& header) const;
    const TableSection* section(const QString& header) const;
};

// Splits "a, b, c" into trimmed items; an empty text gives no items.
QStringList splitList(const QString& text);

} // namespace korva::services
