/*
 * Holds in memory the rows of each client-kept table, starting empty with the catalog's columns,
 * and changes them from server results. arrayLiteral() writes one column as a PostgreSQL array
 * text for a statement to read. apply() folds an Insert, Update or Delete result into the rows
 * after checking NOT NULL columns. While an Undo is registered in undo_, apply() copies a table
 * into it before that table's first update or delete. The Undo's destructor restores those copies,
 * or trims appended rows, unless keep() was called.
 */
#include "client_tables.h"

#include "platform/db/database_error.h"
#include "platform/db/shown_statement.h"

#include <algorithm>
#include <set>

namespace korva::db::postgres {

ClientTables::ClientTables(const dialect::Catalog& catalog) {
    for (const auto& [name, columns] : catalog.clientKeptTables) tables_[name].columns = columns;
}

ClientTables::Undo::Undo(ClientTables& tables) : tables_(tables) {
    // Every table's row count is recorded now, so that rows appended later can be cut off;
    // registering in the single undo_ pointer allows one Undo at a time.
    for (const auto& [name, table] : tables_.tables_) sizes_[name] = table.rows.size();
    tables_.undo_ = this;
}

ClientTables::Undo::~Undo() {
    tables_.undo_ = nullptr;
    if (kept_) return;
    for (auto& [name, table] : tables_.tables_) {
        // A copied table gets its saved rows back; any other table only lost appends, so it is cut
        // to its recorded size (5 rows now, 3 recorded: 3 remain), and min() keeps resize from
        // adding rows.
        if (const auto saved = before_.find(name); saved != before_.end())
            table.rows = std::move(saved->second);
        else
            table.rows.resize(std::min(table.rows.size(), sizes_[name]));
    }
}

QByteArray ClientTables::arrayLiteral(const dialect::ClientColumn& column) const {
    // at() throws std::out_of_range for a table the catalog did not list.
    const Table& table = tables_.at(column.table);
    QByteArray text = "{";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r > 0) text += ',';
        const Value& value = table.rows[r][column.column];
        if (!value) {
            text += "NULL";
            continue;
        }
        text += '"';
        // Quotes and backslashes get a backslash, so a"b is written "a\"b".
        for (const char c : *value) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text += '}';
}

void ClientTables::requireValues(const Table& table, const Row& row, const QString& moduleText) const {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (!table.columns[c].notNull || row[c]) continue;
        // The server's own words, which the host's error texts recognise.
        throw DatabaseError::statementFailed(QStringLiteral("null value in column \"%1\" violates not-null constraint")
                                                 .arg(QString::fromStdString(table.columns[c].name)),
                                             DatabaseError::Kind::Other, {shownStatement(moduleText)},
                                             {.sqlState = QStringLiteral("23502")});
    }
}

qint64 ClientTables::apply(const dialect::ClientChange& change, const PGresult* result, const QString& moduleText) {
    Table& table = tables_.at(change.table);
    const int count = PQntuples(result);
    // A server NULL becomes an empty optional; anything else keeps its exact bytes.
    const auto value = [&](int row, int column) -> Value {
        if (PQgetisnull(result, row, column)) return std::nullopt;
        return QByteArray(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    };
    // The row numbers the server gave, from 1, as indexes of `table.rows`.
    const auto rowIndex = [&](int row) {
        // Column 0 holds the server's row number, counted from 1: "3" is index 2.
        return static_cast<std::size_t>(std::stoull(PQgetvalue(result, row, 0)) - 1);
    };

    using Operation = dialect::ClientChange::Operation;
    // Only the first update or delete of a table under an Undo copies its rows; inserts are undone
    // by count.
    if (undo_ != nullptr && change.operation != Operation::Insert && !undo_->before_.count(change.table))
        undo_->before_[change.table] = table.rows;
    if (change.operation == Operation::Insert) {
        // Rows are collected apart and appended only after every one passes requireValues, so a
        // throw changes nothing.
        std::vector<Row> added;
        for (int r = 0; r < count; ++r) {
            Row row(table.columns.size());
            for (std::size_t c = 0; c < change.columns.size(); ++c)
                row[change.columns[c]] = value(r, static_cast<int>(c));
            requireValues(table, row, moduleText);
            added.push_back(std::move(row));
        }
        table.rows.insert(table.rows.end(), added.begin(), added.end());
        return count;
    }
    if (change.operation == Operation::Update) {
        // Changes go to a copy, swapped in at the end, so a NOT NULL failure or a row number out
        // of range leaves the table as it was.
        std::vector<Row> changed = table.rows;
        for (int r = 0; r < count; ++r) {
            Row& row = changed.at(rowIndex(r));
            for (std::size_t c = 0; c < change.columns.size(); ++c)
                row[change.columns[c]] = value(r, static_cast<int>(c) + 1);
            requireValues(table, row, moduleText);
        }
        table.rows = std::move(changed);
        return count;
    }
    // A set drops repeated row numbers, so each row is removed and counted once.
    std::set<std::size_t> removed;
    for (int r = 0; r < count; ++r) removed.insert(rowIndex(r));
    std::vector<Row> kept;
    // min() keeps the subtraction from wrapping when more row numbers are given than rows exist.
    kept.reserve(table.rows.size() - std::min(removed.size(), table.rows.size()));
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (!removed.count(i)) kept.push_back(std::move(table.rows[i]));
    table.rows = std::move(kept);
    return static_cast<qint64>(removed.size());
}

} // namespace korva::db::postgres
