#include "sqlite_connection.h"

#include "sqlite_cursor.h"
#include "platform/format_settings.h"

namespace korva::db::sqlite {

namespace {

// Undoes a block's statements unless release() is reached, so a failing block
// leaves the database as it was.
class BlockSavepoint {
public:
    explicit BlockSavepoint(sqlite3* db) : db_(db) { sqlite3_exec(db_, "SAVEPOINT korva_block", nullptr, nullptr, nullptr); }
    ~BlockSavepoint() {
        if (!released_) sqlite3_exec(db_, "ROLLBACK TO korva_block", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "RELEASE korva_block", nullptr, nullptr, nullptr);
    }
    void release() { released_ = true; }
    BlockSavepoint(const BlockSavepoint&) = delete;
    BlockSavepoint& operator=(const BlockSavepoint&) = delete;

private:
    sqlite3* db_;
    bool released_ = false;
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Binds a value natively by its kind; dates go as ISO text at second precision.
bool bindValue(sqlite3_stmt* stmt, int index, const Variant& value) {
    using K = Variant::Kind;
    switch (value.kind()) {
    case K::Null:
        sqlite3_bind_null(stmt, index);
        return true;
    case K::SmallInt: case K::Integer: case K::ShortInt: case K::Byte: case K::Word:
    case K::LongWord: case K::Int64:
        sqlite3_bind_int64(stmt, index, value.toInteger());
        return true;
    case K::UInt64:
        sqlite3_bind_double(stmt, index, value.toFloat());
        return true;
    case K::Single: case K::Double: case K::Currency:
        sqlite3_bind_double(stmt, index, value.toFloat());
        return true;
    case K::Date:
        bindText(stmt, index, value.toDateTime().toIso());
        return true;
    case K::String: case K::UString: case K::OleStr:
        bindText(stmt, index, value.toText());
        return true;
    case K::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return true;
    default:
        return false;
    }
}

bool connectionStillUsable(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT: case SQLITE_NOTADB: case SQLITE_IOERR: case SQLITE_CANTOPEN: case SQLITE_FULL:
        return false;
    default:
        return true;
    }
}

} // namespace

SqliteConnection::SqliteConnection(ConnectionHandle db, QString userName, std::shared_ptr<SqliteTranslator> translator)
    : db_(std::move(db)), userName_(std::move(userName)), translator_(std::move(translator)) {}

SqliteConnection::~SqliteConnection() = default;

void SqliteConnection::fail(const QString& moduleText, const QByteArray& sentText, int code) {
    const QString engineMessage = QString::fromUtf8(sqlite3_errmsg(db_.get()));
    QString message = engineMessage;
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        message = QStringLiteral("The database is busy: another connection holds a lock that was not released in time (%1)")
                      .arg(engineMessage);
    const QString shownSent = shownStatement(moduleText).startsWith(u'<') ? QString() : QString::fromUtf8(sentText).trimmed();
    throw DatabaseError(message, {shownStatement(moduleText), shownSent, engineMessage,
                                  sqlite3_extended_errcode(db_.get()), connectionStillUsable(code)});
}

StatementHandle SqliteConnection::prepare(const QString& moduleText, const SqliteStatement& statement,
                                          const ParameterLookup& params) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), statement.sql.constData(), static_cast<int>(statement.sql.size()),
                                      &raw, nullptr);
    StatementHandle stmt(raw);
    if (rc != SQLITE_OK) fail(moduleText, statement.sql, rc);
    for (std::size_t i = 0; i < statement.binds.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const auto& bind = statement.binds[i];
        if (bind.literal) {
            bindText(stmt.get(), index, *bind.literal);
            continue;
        }
        const Variant* value = params(bind.parameter);
        if (value == nullptr || value->isEmpty())
            throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(bind.parameter),
                                {shownStatement(moduleText), QString::fromUtf8(statement.sql).trimmed(), {}, 0, true});
        if (!bindValue(stmt.get(), index, *value))
            throw DatabaseError(QStringLiteral("Parameter '%1' holds a value of kind %2, which cannot be sent to the database")
                                    .arg(bind.parameter, Variant::kindName(value->kind())),
                                {shownStatement(moduleText), QString::fromUtf8(statement.sql).trimmed(), {}, 0, true});
    }
    return stmt;
}

qint64 SqliteConnection::runToEnd(const QString& moduleText, const SqliteStatement& statement,
                                  const ParameterLookup& params) {
    StatementHandle stmt = prepare(moduleText, statement, params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(moduleText, statement.sql, rc);
    return sqlite3_changes64(db_.get());
}

std::unique_ptr<Cursor> SqliteConnection::openCursor(const QString& text, const ParameterLookup& params) {
    const SqliteTranslation& translation = translator_->translate(text);
    if (translation.statements.size() != 1)
        throw DatabaseError(QStringLiteral("A block of statements returns no rows to open; it must be executed instead"),
                            {shownStatement(text), {}, {}, 0, true});
    StatementHandle stmt = prepare(text, translation.statements.front(), params);
    return std::make_unique<SqliteCursor>(shared_from_this(), std::move(stmt), text);
}

qint64 SqliteConnection::execute(const QString& text, const ParameterLookup& params) {
    const SqliteTranslation& translation = translator_->translate(text);
    if (translation.statements.size() == 1) return runToEnd(text, translation.statements.front(), params);
    BlockSavepoint savepoint(db_.get());
    qint64 changed = 0;
    for (const SqliteStatement& statement : translation.statements) changed += runToEnd(text, statement, params);
    savepoint.release();
    return changed;
}

} // namespace korva::db::sqlite
