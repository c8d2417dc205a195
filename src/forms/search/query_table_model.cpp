/*
 * Presents an open query as a flat table model. reload copies every field name and every row's
 * display text into memory, so the view reads only those copies; a per-row mark vector backs the
 * optional check column. fieldOfColumn turns grid columns into field indexes through the optional
 * column map, and data, headerData and reload all use it. setColumnMap and setCheckColumn reset
 * the model because they change the shape the view sees.
 */
#include "query_table_model.h"

namespace korva {

// The query is held by reference, so it must outlive the model.
QueryTableModel::QueryTableModel(db::Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {}

void QueryTableModel::reload() {
    beginResetModel();
    names_.clear();
    rows_.clear();
    marks_.clear();
    if (query_.active()) {
        for (int f = 0; f < query_.fieldCount(); ++f) names_.push_back(query_.field(f).name());
        // names_ is filled first because fieldOfColumn checks against fieldCount. A row's mark
        // starts true only when the field under the check column reads exactly "1"; with no check
        // column, or one mapped to no field, every mark starts false.
        const int checkField = fieldOfColumn(checkColumn_);
        for (query_.first(); !query_.eof(); query_.next()) {
            std::vector<QString> row;
            row.reserve(names_.size());
            for (int f = 0; f < query_.fieldCount(); ++f) row.push_back(query_.field(f).asString());
            marks_.push_back(checkField >= 0 && row[static_cast<std::size_t>(checkField)] == QLatin1String("1"));
            rows_.push_back(std::move(row));
        }
        // Leaves the query on its first row, so the query's position starts in step with model row
        // 0. With no rows the query stays at eof.
        if (!rows_.empty()) query_.first();
    }
    endResetModel();
}

void QueryTableModel::setColumnMap(std::vector<int> fieldOfColumn) {
    beginResetModel();
    columnMap_ = std::move(fieldOfColumn);
    endResetModel();
}

void QueryTableModel::setCheckColumn(int column) {
    beginResetModel();
    checkColumn_ = column;
    endResetModel();
}

bool QueryTableModel::marked(int row) const {
    // Rows outside the copied data, including every row after a reload that found none, read as
    // unmarked.
    return row >= 0 && row < static_cast<int>(marks_.size()) && marks_[static_cast<std::size_t>(row)] != 0;
}

void QueryTableModel::setMarked(int row, bool on) {
    if (row < 0 || row >= static_cast<int>(marks_.size())) return;
    marks_[static_cast<std::size_t>(row)] = on;
    // Only the check cell is reported as changed. With no check column the mark is still stored,
    // but no view is told.
    if (checkColumn_ >= 0) emit dataChanged(index(row, checkColumn_), index(row, checkColumn_));
}

int QueryTableModel::fieldOfColumn(int column) const {
    if (column < 0) return -1;
    // Example: with two fields, map {-1, 0, 2} gives column 0 → -1 and column 1 → 0. Column 2 →
    // -1, since field 2 does not exist.
    if (columnMap_.empty()) return column < fieldCount() ? column : -1;
    if (column >= static_cast<int>(columnMap_.size())) return -1;
    const int field = columnMap_[static_cast<std::size_t>(column)];
    return field < fieldCount() ? field : -1;
}

const QString& QueryTableModel::text(int row, int field) const {
    // at throws std::out_of_range for a row or field outside the copied data.
    return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(field));
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return columnMap_.empty() ? fieldCount() : static_cast<int>(columnMap_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    // The colour applies to every column of the row, the check column included.
    if (role == Qt::ForegroundRole && rowColour_) {
        const QColor colour = rowColour_(row);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    // The check column shows only a box, never the text of its field.
    if (index.column() == checkColumn_) {
        if (role == Qt::CheckStateRole) return marked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    const int field = fieldOfColumn(index.column());
    return field < 0 ? QVariant() : QVariant(text(row, field));
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != checkColumn_ || role != Qt::CheckStateRole) return false;
    // Only Qt::Checked sets the mark; a partly checked state clears it. The change stays in
    // memory.
    setMarked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    // The check column's header is blank.
    if (section == checkColumn_) return QString();
    const int field = fieldOfColumn(section);
    return field < 0 ? QVariant() : QVariant(fieldName(field));
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == checkColumn_) f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace korva
