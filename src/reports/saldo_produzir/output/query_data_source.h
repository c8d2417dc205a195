#pragma once

#include "platform/db/query.h"
#include "platform/report/data_source.h"

namespace korva {

// Lets the report engine read the rows of an open query: the report's data
// pipeline. The query is neither opened nor closed here.
class QueryDataSource final : public report::DataSource {
public:
    explicit QueryDataSource(db::Query& query) : query_(query) {}

    void first() override { query_.first(); }
    bool eof() const override { return query_.eof(); }
    void next() override { query_.next(); }
    Variant value(const QString& fieldName) const override {
        return query_.fieldByName(fieldName).asVariant();
    }

private:
    db::Query& query_;
};

} // namespace korva
