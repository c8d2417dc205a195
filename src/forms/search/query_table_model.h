#pragma once

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <vector>

namespace korva {

// The rows of an open query as a read-only table for a grid. `reload` fetches
// every row and keeps their display texts, so drawing never moves the query's
// current row; values for results are read from the query itself by row
// (the query's bookmarks are row numbers). An optional check column in front
// carries a 0/1 mark per row that the grid edits in memory only, like a
// cached update that is never applied to the database.
class QueryTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(db::Query& query, QObject* parent = nullptr);

    // Rereads the query (closed: no rows, no columns).
    void reload();
    // Columns of the grid mapped to the query's fields (-1: no field, empty
    // cells). Without a map each field is one column.
    void setColumnMap(std::vector<int> fieldOfColumn);
    // Column whose cells are the row marks (shown as check boxes), with the
    // field the marks start from; -1 for none.
    void setCheckColumn(int column);
    int checkColumn() const { return checkColumn_; }
    bool marked(int row) const;
    void setMarked(int row, bool on);
    // Text colour per row; invalid: the grid's own.
    void setRowColour(std::function<QColor(int row)> colour) { rowColour_ = std::move(colour); }

    const QString& fieldName(int field) const { return names_.at(static_cast<std::size_t>(field)); }
    int fieldCount() const { return static_cast<int>(names_.size()); }
    int fieldOfColumn(int column) const;
    // The display text of a field on a row (not of a grid column).
    const QString& text(int row, int field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    db::Query& query_;
    std::vector<QString> names_;
    std::vector<std::vector<QString>> rows_;
    std::vector<char> marks_;
    std::vector<int> columnMap_;
    int checkColumn_ = -1;
    std::function<QColor(int)> rowColour_;
};

} // namespace korva
