#pragma once

#include "sqlite_handles.h"
#include "platform/db/driver.h"

#include <memory>

namespace korva::db::sqlite {

class SqliteConnection;

// Steps one prepared statement, appending each row to the caller's buffer.
// Holds the connection so that it outlives the statement.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(std::shared_ptr<SqliteConnection> connection, StatementHandle statement, QString moduleText);

    int columnCount() const override;
    QString columnName(int column) const override;
    bool fetch(RowBuffer& rows) override;

private:
    std::shared_ptr<SqliteConnection> connection_;
    StatementHandle statement_;
    QString moduleText_;
    bool done_ = false;
};

} // namespace korva::db::sqlite
