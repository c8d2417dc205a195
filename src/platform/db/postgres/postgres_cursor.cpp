/*
 * Turns a PostgreSQL result, plus further blocks from a named server-side cursor, into rows in the
 * caller's RowBuffer. The constructor takes column names and type oids from the first result.
 * fetch hands out that result's rows one at a time, then asks the connection for the next
 * kFetchBlock rows through runPlain. A block shorter than kFetchBlock, or an empty FETCH, ends the
 * reading and closes the cursor through the connection. Destruction also closes it, at most once.
 */
#include "postgres_cursor.h"

#include "postgres_connection.h"
#include "platform/db/database_error.h"

#include <cstdlib>

namespace korva::db::postgres {

namespace {

// Built-in type oids this file reads; values arrive as text, so the oid decides how that text is
// parsed.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

void appendValue(RowBuffer& rows, const PGresult* result, int row, int column, Oid type) {
    if (PQgetisnull(result, row, column)) {
        rows.appendNull();
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    const auto size = static_cast<std::size_t>(PQgetlength(result, row, column));
    switch (type) {
    // Text-form booleans are "t" or "f"; anything other than "t" counts as 0.
    case kBool: rows.appendInteger(text[0] == 't' ? 1 : 0); return;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: rows.appendInteger(std::strtoll(text, nullptr, 10)); return;
    case kFloat4:
    case kFloat8: rows.appendFloat(std::strtod(text, nullptr)); return;
    case kNumeric: {
        // A whole number fits an integer as the embedded engine gives it;
        // anything else is a floating value.
        bool whole = size > 0 && size < 19;
        for (std::size_t i = 0; whole && i < size; ++i)
            whole = (text[i] >= '0' && text[i] <= '9') || (i == 0 && text[i] == '-');
        if (whole)
            rows.appendInteger(std::strtoll(text, nullptr, 10));
        else
            rows.appendFloat(std::strtod(text, nullptr));
        return;
    }
    case kBytea: {
        std::size_t length = 0;
        // The escaped text is decoded into newly allocated bytes, which MemoryPtr frees when it
        // leaves scope.
        const korva::postgres::MemoryPtr<unsigned char> bytes(
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length));
        if (!bytes) throw DatabaseError(QStringLiteral("Cannot read a binary value from the server: out of memory"));
        rows.appendBlob(bytes.get(), length);
        return;
    }
    default: rows.appendText(text, size); return;
    }
}

} // namespace

PostgresCursor::PostgresCursor(std::shared_ptr<PostgresConnection> connection, QByteArray name, QString moduleText,
                               korva::postgres::ResultPtr first)
    : connection_(std::move(connection)), name_(std::move(name)), moduleText_(std::move(moduleText)),
      generation_(connection_->generation()), block_(std::move(first)) {
    const int columns = PQnfields(block_.get());
    for (int i = 0; i < columns; ++i) {
        names_.push_back(QString::fromUtf8(PQfname(block_.get(), i)));
        types_.push_back(PQftype(block_.get(), i));
    }
    // Without a name the whole result is already here.
    closed_ = name_.isEmpty();
}

PostgresCursor::~PostgresCursor() { close(); }

FieldKind PostgresCursor::columnKind(int column) const {
    switch (types_.at(static_cast<std::size_t>(column))) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return FieldKind::Integer;
    case kFloat4:
    case kFloat8: return FieldKind::Float;
    case kText:
    case kBpchar:
    case kVarchar: return FieldKind::String;
    case kDate:
    case kTimestamp:
    case kTimestampTz: return FieldKind::DateTime;
    case kBytea: return FieldKind::Blob;
    default: return FieldKind::Unknown; // numeric: whole or not, as each value comes
    }
}

void PostgresCursor::close() noexcept {
    if (closed_) return;
    closed_ = true;
    // The generation lets the connection tell a cursor of an older, reconnected session from a
    // live one.
    connection_->closeCursor(name_, generation_);
}

bool PostgresCursor::fetch(RowBuffer& rows) {
    if (done_) return false;
    if (nextRow_ >= PQntuples(block_.get())) {
        // A short block means the server has no more rows, so no FETCH is sent: 1500 rows end
        // after the first block. An unnamed cursor, closed from the start, also ends here.
        if (closed_ || PQntuples(block_.get()) < kFetchBlock) {
            done_ = true;
            close();
            return false;
        }
        // Releasing the old block first keeps only one block in memory at a time.
        block_.reset();
        nextRow_ = 0;
        block_ =
            connection_->runPlain(moduleText_, "FETCH FORWARD " + QByteArray::number(kFetchBlock) + " FROM " + name_);
        // A result of exactly 2000 rows fills the first block, so one more FETCH is needed, and it
        // returns nothing.
        if (PQntuples(block_.get()) == 0) {
            done_ = true;
            close();
            return false;
        }
    }
    const int columns = rows.columns();
    for (int c = 0; c < columns; ++c) appendValue(rows, block_.get(), nextRow_, c, types_[static_cast<std::size_t>(c)]);
    ++nextRow_;
    return true;
}

} // namespace korva::db::postgres
