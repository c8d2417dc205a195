#pragma once

#include "platform/db/query.h"
#include "platform/report/data_source.h"

#include <QHash>

namespace korva {

// Lets the report engine read the rows of an open query: the report's data
// pipeline. The query is neither opened nor closed here.
class QueryDataSource final : public report::DataSource {
public:
    explicit QueryDataSource(db::Query& query) : query_(query) {}

    void first() override {
        columns_.clear(); // the query may have been opened again since
        query_.first();
    }
    bool eof() const override { return query_.eof(); }
    void next() override { query_.next(); }
    Variant value(const QString& fieldName) const override {
        // The engine asks for the same few names on every row: each is looked
        // up in the query's columns once.
        auto column = columns_.constFind(fieldName);
        if (column == columns_.constEnd()) column = columns_.insert(fieldName, query_.fieldByName(fieldName).index());
        return query_.field(*column).asVariant();
    }

private:
    db::Query& query_;
    mutable QHash<QString, int> columns_;
};

} // namespace korva
