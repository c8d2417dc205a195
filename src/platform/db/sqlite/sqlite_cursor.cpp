#include "sqlite_cursor.h"

#include "sqlite_connection.h"

namespace korva::db::sqlite {

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteConnection> connection, StatementHandle statement,
                           QString moduleText)
    : connection_(std::move(connection)), statement_(std::move(statement)), moduleText_(std::move(moduleText)) {}

int SqliteCursor::columnCount() const { return sqlite3_column_count(statement_.get()); }

QString SqliteCursor::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_.get(), column));
}

bool SqliteCursor::fetch(RowBuffer& rows) {
    if (done_) return false;
    sqlite3_stmt* stmt = statement_.get();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        done_ = true;
        return false;
    }
    if (rc != SQLITE_ROW) connection_->fail(moduleText_, QByteArray(sqlite3_sql(stmt)), rc);
    const int columns = rows.columns();
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: rows.appendInteger(sqlite3_column_int64(stmt, i)); break;
        case SQLITE_FLOAT: rows.appendFloat(sqlite3_column_double(stmt, i)); break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            rows.appendText(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
            break;
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(stmt, i);
            rows.appendBlob(blob, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
            break;
        }
        default: rows.appendNull(); break;
        }
    }
    return true;
}

} // namespace korva::db::sqlite
