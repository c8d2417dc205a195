/*
 * Parses declaration tables line by line into sections and rows, and looks sections up by header.
 */
#include "table_text.h"

#include "platform/exception.h"

namespace korva::services {

QStringList splitList(const QString& text) {
    QStringList items;
    // Pieces between consecutive commas and pieces of only spaces are both dropped: " a, ,b,"
    // gives "a" and "b".
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty()) items.append(trimmed);
    }
    return items;
}

TableText TableText::parse(const QString& tableName, const QString& text) {
    TableText table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes a trailing carriage return left by CRLF text.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const auto fail = [&](const QString& why) {
            throw Exception(QStringLiteral("Declaration table %1, line %2: %3").arg(tableName).arg(i + 1).arg(why));
        };
        // A later "unit" line replaces an earlier one.
        if (line.startsWith(QLatin1String("unit "))) {
            table.unit = line.mid(5).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) fail(QStringLiteral("unclosed section header"));
            const QString inner = line.mid(1, line.size() - 2).trimmed();
            // A header is one or two words ("item names"); what follows is its argument.
            static const QStringList twoWordHeaders = {
                QStringLiteral("complex types"),    QStringLiteral("method infos"),
                QStringLiteral("parameter infos"),  QStringLiteral("item names"),
                QStringLiteral("suffixed classes"), QStringLiteral("resolved classes"),
                QStringLiteral("held types"),       QStringLiteral("registered scalar parameters")};
            TableSection section;
            // The default splits at the first space; the two-word check below may override it.
            section.header = inner.section(QLatin1Char(' '), 0, 0);
            section.argument = inner.section(QLatin1Char(' '), 1).trimmed();
            // There is no early exit, so the last listed prefix that matches sets the header:
            // "[held types X]" gives header "held types" and argument "X".
            for (const QString& h : twoWordHeaders) {
                if (inner.startsWith(h)) {
                    section.header = h;
                    section.argument = inner.mid(h.size()).trimmed();
                }
            }
            table.sections.push_back(std::move(section));
            continue;
        }
        if (table.sections.empty()) fail(QStringLiteral("a row before any section"));
        TableSection::Row row;
        // Line numbers are one-based, as the error messages report them.
        row.line = i + 1;
        if (line.startsWith(QLatin1Char('|'))) {
            // A lone "|" fails; "||" gives a row with one empty cell.
            if (!line.endsWith(QLatin1Char('|')) || line.size() < 2) fail(QStringLiteral("unclosed table row"));
            for (const QString& cell : line.mid(1, line.size() - 2).split(QLatin1Char('|')))
                row.cells.append(cell.trimmed());
        } else {
            // A plain line is never empty here, since blank lines were skipped, which is what
            // isTableRow relies on.
            row.text = line;
        }
        table.sections.back().rows.push_back(std::move(row));
    }
    return table;
}

std::vector<const TableSection*> TableText::sectionsNamed(const QString& header) const {
    std::vector<const TableSection*> found;
    for (const TableSection& s : sections)
        if (s.header == header) found.push_back(&s);
    return found;
}

// The first section with that header, or nullptr when there is none.
const TableSection* TableText::section(const QString& header) const {
    for (const TableSection& s : sections)
        if (s.header == header) return &s;
    return nullptr;
}

} // namespace korva::services
