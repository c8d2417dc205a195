#pragma once

#include "data_source.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace korva::report {

// Rows held in memory: a fixed list of columns and rows of values in that order.
class MemoryDataSource final : public DataSource {
public:
    explicit MemoryDataSource(const QStringList& columns);

    // Throws korva::Exception when the row's width differs from the columns'.
    void addRow(std::vector<korva::Variant> row);
    qsizetype rowCount() const { return static_cast<qsizetype>(rows_.size()); }

    void first() override { position_ = 0; }
    bool eof() const override { return position_ >= rows_.size(); }
    void next() override {
        if (!eof()) ++position_;
    }
    korva::Variant value(const QString& fieldName) const override;

private:
    QStringList columns_;
    QHash<QString, qsizetype> index_; // lower-case name -> column
    std::vector<std::vector<korva::Variant>> rows_;
    std::size_t position_ = 0;
};

} // namespace korva::report
