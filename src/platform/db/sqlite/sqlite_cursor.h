#pragma once

#include "platform/sqlite_api/sqlite_api.h"
#include "platform/db/driver.h"

#include <memory>
#include <vector>

namespace korva::db::sqlite {

class SqliteConnection;

// Steps one prepared statement, appending each row to the caller's buffer.
// Holds the connection so that it outlives the statement.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(std::shared_ptr<SqliteConnection> connection, korva::sqlite::StatementPtr statement,
                 QString moduleText);

    int columnCount() const override;
    QString columnName(int column) const override;
    FieldKind columnKind(int column) const override { return kinds_[static_cast<std::size_t>(column)]; }
    bool fetch(RowBuffer& rows) override;

private:
    std::shared_ptr<SqliteConnection> connection_;
    korva::sqlite::StatementPtr statement_;
    QString moduleText_;
    std::vector<FieldKind> kinds_;
    bool done_ = false;
};

} // namespace korva::db::sqlite
