#pragma once

#include "platform/variant.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace korva {

namespace db {
class Query;
}

// A grid column over one field of the query: heading, field name and width
// in pixels (0 keeps the grid's default).
struct GridColumn {
    QString heading;
    QString field;
    int width = 0;
};

// The data source between a query and a grid. refresh() reads every row of
// the open query (from its first) into the model, so the grid never moves
// the query; without columns of its own it shows every field, headed by its
// name. Headings are centred; values are the field's text (null is empty),
// numbers aligned to the right.
// The query belongs to the caller and must outlive the model.
class ConsultTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ConsultTableModel(db::Query& query, QObject* parent = nullptr);

    db::Query& query() const { return query_; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }

    // Reads the rows again; a closed query gives no rows.
    void refresh();

    // Every field of a row, by name (without regard to case); null when the query has no such field.
    Variant value(int row, const QString& field) const;
    const QStringList& fieldNames() const { return fieldNames_; }
    QString fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int fieldIndex(const QString& field) const;

    db::Query& query_;
    std::vector<GridColumn> columns_;
    std::vector<GridColumn> shown_; // columns_ or, without them, one per field
    QStringList fieldNames_;
    std::vector<std::vector<Variant>> rows_;
};

} // namespace korva
