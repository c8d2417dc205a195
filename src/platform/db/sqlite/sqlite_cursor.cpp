/*
 * Steps one prepared statement, one row per fetch, starting a fresh statement bound on the
 * connection before each step, and copies each value by its stored type into the caller's buffer.
 * Column kinds are worked out once, when the cursor is made. Once SQLite reports the end, no
 * further step runs.
 */
#include "sqlite_cursor.h"

#include "sqlite_connection.h"

namespace korva::db::sqlite {

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteConnection> connection, korva::sqlite::StatementPtr statement,
                           QString moduleText)
    : connection_(std::move(connection)), statement_(std::move(statement)), moduleText_(std::move(moduleText)) {
    const int columns = sqlite3_column_count(statement_.get());
    kinds_.reserve(static_cast<std::size_t>(columns));
    // Kinds are worked out once here, because a text column's kind may cost a read of its table's
    // text.
    for (int i = 0; i < columns; ++i) kinds_.push_back(connection_->columnKind(statement_.get(), i));
}

int SqliteCursor::columnCount() const { return sqlite3_column_count(statement_.get()); }

QString SqliteCursor::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_.get(), column));
}

bool SqliteCursor::fetch(RowBuffer& rows) {
    // Stepping a finished statement again would start it over.
    if (done_) return false;
    sqlite3_stmt* stmt = statement_.get();
    connection_->startStatement();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        done_ = true;
        return false;
    }
    // fail throws, and the error shows the statement as SQLite holds it.
    if (rc != SQLITE_ROW) connection_->fail(moduleText_, sqlite3_sql(stmt), rc);
    const int columns = rows.columns();
    // Reading through the column's value costs one API check per value
    // instead of one per call.
    for (int i = 0; i < columns; ++i) {
        sqlite3_value* value = sqlite3_column_value(stmt, i);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: rows.appendInteger(sqlite3_value_int64(value)); break;
        case SQLITE_FLOAT: rows.appendFloat(sqlite3_value_double(value)); break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            // The byte count, not a terminating NUL, sets the length.
            rows.appendText(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
            break;
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_value_blob(value);
            rows.appendBlob(blob, static_cast<std::size_t>(sqlite3_value_bytes(value)));
            break;
        }
        default: rows.appendNull(); break;
        }
    }
    return true;
}

} // namespace korva::db::sqlite
