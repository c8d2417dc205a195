/*
 * Builds the test connection the way the engine does: an in-memory SQLite database with the schema
 * files of one directory attached, the translator's builtins registered for the user, and the host
 * routines bound to this object's own session. Statements then run through rows(), which binds
 * positional parameters from QVariants and converts each result column back to a QVariant.
 * scalar(), exec() and errorOf() are thin wrappers over rows(). HostDatabaseTest::SetUp creates
 * the empty database that every connection of a test then attaches.
 */
#include "host_fixture.h"

#include "platform/db/dialect/sqlite_builtins.h"
#include "platform/exception.h"

namespace korva::schema::test {

using namespace korva::schema::sqlite;

namespace {

// Parameters are bound 1-based in list order, so element 0 becomes ?1. Int and LongLong go in as
// 64-bit integers and Double as a real. Every other type, numeric text such as "10" included, is
// bound as text, so the receiving routine or column does the conversion. A null QVariant binds SQL
// NULL.
void bindAll(sqlite3_stmt* stmt, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else
            bindText(stmt, i + 1, v.toString());
    }
}

// Integers come back as qlonglong, so a test reading them uses toLongLong() or relies on
// QVariant's numeric comparison. SQL NULL becomes a QVariant holding nullptr, which isNull()
// reports as null.
QVariant column(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT: return columnText(stmt, index);
    case SQLITE_BLOB: return columnBlob(stmt, index);
    default: return QVariant::fromValue(nullptr);
    }
}

} // namespace

// session_ is declared before db_, so it already exists when the connection is opened and outlives
// it on destruction, because db_ is destroyed first. The schemas are attached before the builtins
// and host routines are registered. prepareConnection receives &session_, so the routines write
// their state into this object, where the tests read it through session().
HostConnection::HostConnection(const QString& dir, const QString& user)
    : db_(openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    session_.userName = user;
    attachSchemas(db_.get(), dir);
    dialect::registerOracleBuiltins(db_.get(), {user, {}});
    prepareConnection(db_.get(), &session_);
}

// Steps until step() reports no further row. Every row is read in full, in column order. Errors
// from prepare or step come out as korva::Exception, which is what errorOf relies on.
QList<QVariantList> HostConnection::rows(const QString& sql, const QVariantList& params) {
    StatementPtr stmt = prepare(db_.get(), sql);
    bindAll(stmt.get(), params);
    QList<QVariantList> result;
    while (step(db_.get(), stmt.get())) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) row << column(stmt.get(), c);
        result << row;
    }
    return result;
}

// Every row is still fetched. An empty result or a row without columns gives an invalid QVariant.
// exec() uses this and discards the value, so any SQL text, SELECT calls of routines included,
// runs to completion.
QVariant HostConnection::scalar(const QString& sql, const QVariantList& params) {
    const QList<QVariantList> result = rows(sql, params);
    return result.isEmpty() || result.first().isEmpty() ? QVariant() : result.first().first();
}

// Only korva::Exception is caught, so other exceptions still reach the test. An empty string means
// the statement ran without error.
QString HostConnection::errorOf(const QString& sql, const QVariantList& params) {
    try {
        rows(sql, params);
    } catch (const korva::Exception& e) { return e.message(); }
    return {};
}

// ASSERT_TRUE stops the test before any database is created when the temporary directory could not
// be made. initOptions() is virtual, so a derived fixture can create the database with a role
// password.
void HostDatabaseTest::SetUp() {
    ASSERT_TRUE(temp_.isValid());
    createEmptyDatabase(dir(), initOptions());
}

} // namespace korva::schema::test
