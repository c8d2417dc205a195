/*
 * Caches a db::Query for a Qt item view. refresh copies every field name and row into memory and
 * puts the query back on its first row; the view reads only that copy. Displayed columns are those
 * given to setColumns or, when none are given, one per field. data finds each cell by its column's
 * field name, ignoring case.
 */
#include "consult_table_model.h"

#include "platform/db/query.h"
#include "platform/format_settings.h"

namespace korva {

ConsultTableModel::ConsultTableModel(db::Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {}

void ConsultTableModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // shown_ is set here so the view sees the new columns at once; refresh rebuilds it from
    // columns_ on every call.
    shown_ = columns_;
    endResetModel();
}

void ConsultTableModel::refresh() {
    beginResetModel();
    rows_.clear();
    fieldNames_.clear();
    if (query_.active()) {
        for (int i = 0; i < query_.fieldCount(); ++i) fieldNames_.append(query_.field(i).name());
        for (query_.first(); !query_.eof(); query_.next()) {
            std::vector<Variant> row;
            row.reserve(static_cast<std::size_t>(fieldNames_.size()));
            for (int i = 0; i < query_.fieldCount(); ++i) row.push_back(query_.field(i).asVariant());
            rows_.push_back(std::move(row));
        }
        query_.first();
    }
    shown_ = columns_;
    if (shown_.empty())
        for (const QString& name : fieldNames_) shown_.push_back({name, name, 0});
    endResetModel();
}

int ConsultTableModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Variant ConsultTableModel::value(int row, const QString& field) const {
    const int i = fieldIndex(field);
    // A configured field that is missing from the query gives null in every row, which shows as an
    // empty cell.
    if (row < 0 || row >= rowCount() || i < 0) return Variant::null();
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)];
}

QString ConsultTableModel::fieldOfColumn(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    return shown_[static_cast<std::size_t>(column)].field;
}

int ConsultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ConsultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant ConsultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Variant v = value(index.row(), fieldOfColumn(index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter | (v.isNumeric() ? Qt::AlignRight : Qt::AlignLeft)));
    if (role != Qt::DisplayRole) return {};
    if (v.isNull() || v.isEmpty()) return QString();
    // Formatting follows moduleFormatSettings when the cell is painted, not when the rows were
    // read.
    return v.toText(moduleFormatSettings());
}

QVariant ConsultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return shown_[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

} // namespace korva
