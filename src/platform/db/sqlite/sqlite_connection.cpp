/*
 * Runs the module's statements on one SQLite handle. translate turns the text into SQLite
 * statements through the shared cache, asking shapeKeys_ whether equivalents may be used. prepare
 * binds each statement's values by position, and runToEnd or a SqliteCursor then steps it; execute
 * runs a block under one savepoint. Every failure goes through fail, which reports an interrupt or
 * a lock wait cut short by the statement bound as a timeout, and otherwise names a failing file
 * and says whether the connection stays usable. The bound lives in deadline_ and timedOut_:
 * startStatement sets it, and onProgress and onBusy check it.
 */
#include "sqlite_connection.h"

#include "sqlite_cursor.h"
#include "sqlite_file_diagnosis.h"
#include "platform/db/bind_kind.h"
#include "platform/db/dialect/translation_cache.h"
#include "platform/format_settings.h"

#include <QRegularExpression>

#include <algorithm>

#include <optional>

namespace korva::db::sqlite {

namespace {

namespace api = korva::sqlite;

// Binds a value natively by its kind; dates go as ISO text at second precision.
// False for a kind the database cannot take; a bind SQLite refuses throws.
bool bindValue(sqlite3_stmt* stmt, int index, const Variant& value) {
    const std::optional<BindKind> kind = bindKindOf(value.kind());
    if (!kind) return false;
    switch (*kind) {
    case BindKind::Null: api::bindNull(stmt, index); break;
    case BindKind::Integer: api::bindInt64(stmt, index, value.toInteger()); break;
    // An unsigned 64-bit value falls through to the float case and goes as a double, since
    // SQLite's integers are signed 64-bit.
    case BindKind::UInt64:
    case BindKind::Float: api::bindDouble(stmt, index, value.toFloat()); break;
    case BindKind::Date: api::bindText(stmt, index, value.toDateTime().toIso()); break;
    case BindKind::Text: api::bindText(stmt, index, value.toText()); break;
    // SQLite has no boolean type: true goes as 1, false as 0.
    case BindKind::Boolean: api::bindInt64(stmt, index, value.toBool() ? 1 : 0); break;
    }
    return true;
}

QString textOf(std::string_view sql) { return QString::fromUtf8(sql.data(), qsizetype(sql.size())).trimmed(); }

// The low byte of an extended code is its primary code, so SQLITE_IOERR_READ counts as
// SQLITE_IOERR; these primary codes mean the file itself failed, and any other code leaves the
// connection usable.
bool connectionStillUsable(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL: return false;
    default: return true;
    }
}

} // namespace

SqliteConnection::SqliteConnection(korva::sqlite::ConnectionPtr db, QString userName,
                                   std::shared_ptr<dialect::TranslationCache> translations)
    : db_(std::move(db)), userName_(std::move(userName)), translations_(std::move(translations)) {}

// The module's statement in SQLite's dialect, from the driver's cache (its
// profile's catalogue); from a registered equivalent where this database
// declares the keys it rests on.
std::shared_ptr<const dialect::Translation> SqliteConnection::translate(const QString& moduleText) {
    // Through shapeKeys_, the callback lets the cache ask this connection whether the keys an
    // equivalent rests on are declared; a TranslationError becomes a refused statement naming the
    // module's text.
    try {
        return translations_->get(moduleText.toStdString(), dialect::Target::SQLite,
                                  [this](const dialect::UniqueKeys& keys) { return shapeKeys_.hold(keys); });
    } catch (const dialect::TranslationError& e) { throw DatabaseError::statementRefused(e.message(), {moduleText}); }
}

SqliteConnection::~SqliteConnection() = default;

// Each test matches anywhere in the upper-cased type, so TIMESTAMP is a date and BIGINT an
// integer; a text column becomes a date only when its table's check marks it as one.
FieldKind SqliteConnection::columnKind(sqlite3_stmt* stmt, int column) {
    const char* declared = sqlite3_column_decltype(stmt, column);
    if (declared == nullptr) return FieldKind::Unknown;
    // SQLite's own rules for a declared type's affinity, with dates first.
    const QString type = QString::fromUtf8(declared).toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME"))) return FieldKind::DateTime;
    if (type.contains(QLatin1String("INT"))) return FieldKind::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT"))) {
        // These names are null for a column that is not a table's own, and such a column stays a
        // string.
        const char* schemaName = sqlite3_column_database_name(stmt, column);
        const char* table = sqlite3_column_table_name(stmt, column);
        const char* origin = sqlite3_column_origin_name(stmt, column);
        if (schemaName && table && origin &&
            dateColumns(QString::fromUtf8(schemaName), QString::fromUtf8(table))
                .contains(QString::fromUtf8(origin).toLower()))
            return FieldKind::DateTime;
        return FieldKind::String;
    }
    if (type.contains(QLatin1String("BLOB"))) return FieldKind::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return FieldKind::Float;
    return FieldKind::Unknown; // NUMERIC and the like: integer or real, as stored
}

// Every answer is kept, an empty set too, so a table without date columns is not read again.
const QSet<QString>& SqliteConnection::dateColumns(const QString& schemaName, const QString& table) {
    const QString key = schemaName + u'.' + table;
    if (auto it = dateColumns_.constFind(key); it != dateColumns_.constEnd()) return *it;
    QSet<QString> columns;
    // The table's own text, as SQLite keeps it.
    QString quotedSchema = schemaName;
    // Doubling each double quote keeps the schema name one quoted identifier: a"b becomes "a""b".
    quotedSchema.replace(u'"', QStringLiteral("\"\""));
    const QString sql =
        QStringLiteral("SELECT sql FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ?1").arg(quotedSchema);
    QString tableText;
    // fail throws, so a failed read caches nothing and the next call reads again.
    try {
        api::StatementPtr stmt = api::prepare(db_.get(), sql);
        api::bindText(stmt.get(), 1, table);
        if (api::step(db_.get(), stmt.get())) tableText = api::columnText(stmt.get(), 0);
    } catch (const api::SqliteError& e) {
        // A locked or damaged schema met here is reported like one met by the statement.
        fail(sql, sql.toStdString(), e);
    }
    // Matches a check such as datetime(julianday(due)) IS due, with names quoted or not and in any
    // case; being static, it is compiled once.
    static const QRegularExpression check(
        QStringLiteral(R"re(datetime\s*\(\s*julianday\s*\(\s*"?(\w+)"?\s*\)\s*\)\s+IS\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    auto matches = check.globalMatch(tableText);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        // Both names must be the same column, ignoring case, and are kept lower-case to match
        // columnKind's lowered origin name; a check comparing two different columns marks neither.
        if (m.captured(1).compare(m.captured(2), Qt::CaseInsensitive) == 0) columns.insert(m.captured(1).toLower());
    }
    return *dateColumns_.insert(key, columns);
}

void SqliteConnection::fail(const QString& moduleText, const std::string_view sentText, int code) {
    fail(moduleText, sentText, sqlite3_extended_errcode(db_.get()), QString::fromUtf8(sqlite3_errmsg(db_.get())), code);
}

void SqliteConnection::fail(const QString& moduleText, const std::string_view sentText,
                            const korva::sqlite::SqliteError& e) {
    fail(moduleText, sentText, e.code(), e.engineMessage(), e.code());
}

void SqliteConnection::setStatementTimeout(int statementMs, int busyMs) {
    statementTimeout_ = std::chrono::milliseconds(statementMs);
    busyTimeout_ = std::chrono::milliseconds(busyMs);
    // A bound of 0 or less installs no handler, so the busy timeout set at open stays in force.
    if (statementMs <= 0) return;
    // Checked every thousand virtual-machine steps: cheap beside the work.
    sqlite3_progress_handler(db_.get(), 1000, &SqliteConnection::onProgress, this);
    // A busy handler replaces the busy timeout set at open; onBusy waits up to busyMs itself.
    api::check(db_.get(), sqlite3_busy_handler(db_.get(), &SqliteConnection::onBusy, this),
               QStringLiteral("Cannot set the busy handler"));
}

int SqliteConnection::onProgress(void* connection) {
    auto* self = static_cast<SqliteConnection*>(connection);
    if (std::chrono::steady_clock::now() < self->deadline_) return 0;
    // Marks the interrupt as the bound's, so fail reports a timeout rather than SQLITE_INTERRUPT.
    self->timedOut_ = true;
    return 1; // interrupts the step
}

// Waits for a lock as SQLite's busy timeout would, but never past the
// statement's bound.
int SqliteConnection::onBusy(void* connection, int count) {
    auto* self = static_cast<SqliteConnection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    // count is 0 on the first call for a lock, which starts that wait's clock.
    if (count == 0) self->busySince_ = now;
    if (now >= self->deadline_) {
        self->timedOut_ = true;
        // Returning 0 ends the wait with SQLITE_BUSY, which fail, seeing timedOut_, reports as a
        // timeout.
        return 0;
    }
    // The lock wait ran out before the statement's bound: SQLITE_BUSY without timedOut_, reported
    // as a busy file.
    if (now - self->busySince_ >= self->busyTimeout_) return 0;
    // Sleeps at most 10 ms per call, never past the deadline or the end of the wait; the added
    // millisecond covers truncation, so 0.4 ms left sleeps 1 ms rather than 0.
    const auto left = std::min({self->deadline_ - now, self->busySince_ + self->busyTimeout_ - now,
                                std::chrono::steady_clock::duration(std::chrono::milliseconds(10))});
    sqlite3_sleep(int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
    return 1;
}

void SqliteConnection::fail(const QString& moduleText, const std::string_view sentText, int extendedCode,
                            const QString& engineMessage, int code) {
    // Only an interrupt or busy code after the bound was reached counts as a timeout; clearing
    // timedOut_ keeps a later failure from being read as one. A 2500 ms bound reads as 2.5 s.
    if (timedOut_ && ((code & 0xff) == SQLITE_INTERRUPT || (code & 0xff) == SQLITE_BUSY)) {
        timedOut_ = false;
        throw DatabaseError::statementFailed(QStringLiteral("The statement was cancelled: it ran longer than the "
                                                            "statement timeout allows (%1 s)")
                                                 .arg(double(statementTimeout_.count()) / 1000.0),
                                             DatabaseError::Kind::StatementTimeout, {moduleText, textOf(sentText)},
                                             {engineMessage, extendedCode});
    }
    // A locked or damaged file is named; a table lock inside this process is not a file's.
    // With a statement timeout the busy handler is this connection's own, and
    // SQLite's busy timeout no longer says how long it waited.
    const int waitedMs = statementTimeout_.count() > 0 ? int(busyTimeout_.count()) : -1;
    // When this names no file failure, SQLITE_LOCKED gets its own message and any other code the
    // engine's.
    QString message = statementFileFailure(db_.get(), code, engineMessage, waitedMs);
    if (message.isEmpty() && (code & 0xff) == SQLITE_LOCKED)
        message =
            QStringLiteral("The database is busy: another connection holds a lock that was not released in time (%1)")
                .arg(engineMessage);
    if (message.isEmpty()) message = engineMessage;
    // The last argument tells the caller whether the connection may go on being used.
    throw DatabaseError::statementFailed(message, fileFailureKind(code, DatabaseError::Kind::Other),
                                         {moduleText, textOf(sentText)}, {engineMessage, extendedCode},
                                         connectionStillUsable(code));
}

korva::sqlite::StatementPtr SqliteConnection::prepare(const QString& moduleText, const dialect::Statement& statement,
                                                      const ParameterLookup& params) {
    // The bound starts before preparing, so preparing, binding and the run that follows share one
    // deadline; runToEnd does not restart it.
    startStatement();
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_.get(), statement.sql.data(), static_cast<int>(statement.sql.size()), &raw, nullptr);
    korva::sqlite::StatementPtr stmt(raw);
    if (rc != SQLITE_OK) fail(moduleText, statement.sql, rc);
    // Bind i goes to SQLite's index i + 1, since SQLite numbers parameters from 1.
    for (std::size_t i = 0; i < statement.binds.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const auto& bind = statement.binds[i];
        if (bind.literal) {
            try {
                api::bindText(stmt.get(), index, QString::fromStdString(*bind.literal));
            } catch (const api::SqliteError& e) { fail(moduleText, statement.sql, e); }
            continue;
        }
        const QString parameter = QString::fromStdString(bind.parameter);
        const Variant* value = params(parameter);
        // A missing or empty value refuses the statement before it runs.
        if (value == nullptr || value->isEmpty())
            throw DatabaseError::statementRefused(QStringLiteral("No value for parameter '%1'").arg(parameter),
                                                  {moduleText, textOf(statement.sql)});
        bool bound = false;
        try {
            bound = bindValue(stmt.get(), index, *value);
        } catch (const api::SqliteError& e) { fail(moduleText, statement.sql, e); }
        // False means the value's kind has no BindKind; nothing was bound.
        if (!bound)
            throw DatabaseError::statementRefused(
                QStringLiteral("Parameter '%1' holds a value of kind %2, which cannot be sent to the database")
                    .arg(parameter, Variant::kindName(value->kind())),
                {moduleText, textOf(statement.sql)});
    }
    return stmt;
}

qint64 SqliteConnection::runToEnd(const QString& moduleText, const dialect::Statement& statement,
                                  const ParameterLookup& params) {
    korva::sqlite::StatementPtr stmt = prepare(moduleText, statement, params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {}
    // A step cut short by the bound ends with SQLITE_INTERRUPT, and fail reports it as a timeout.
    if (rc != SQLITE_DONE) fail(moduleText, statement.sql, rc);
    // sqlite3_changes64 counts the rows changed by the connection's most recent INSERT, UPDATE or
    // DELETE.
    return sqlite3_changes64(db_.get());
}

std::unique_ptr<Cursor> SqliteConnection::openCursor(const QString& text, const ParameterLookup& params) {
    const std::shared_ptr<const dialect::Translation> translation = translate(text);
    if (translation->statements.size() != 1)
        throw DatabaseError::statementRefused(
            QStringLiteral("A block of statements returns no rows to open; it must be executed instead"), {text});
    korva::sqlite::StatementPtr stmt = prepare(text, translation->statements.front(), params);
    // shared_from_this needs the connection to be owned by a shared_ptr; the cursor keeps it alive
    // while the statement lives.
    return std::make_unique<SqliteCursor>(shared_from_this(), std::move(stmt), text);
}

qint64 SqliteConnection::execute(const QString& text, const ParameterLookup& params) {
    const std::shared_ptr<const dialect::Translation> translation = translate(text);
    if (translation->statements.size() == 1) return runToEnd(text, translation->statements.front(), params);
    // A failing block leaves the database as it was.
    std::optional<api::Savepoint> savepoint;
    try {
        savepoint.emplace(db_.get(), "korva_block");
    } catch (const api::SqliteError& e) { fail(text, "SAVEPOINT korva_block", e); }
    qint64 changed = 0;
    // Changes add up across the block: a statement changing 3 rows and one changing 2 give 5.
    for (const dialect::Statement& statement : translation->statements) changed += runToEnd(text, statement, params);
    try {
        savepoint->release();
    } catch (const api::SqliteError& e) { fail(text, "RELEASE korva_block", e); }
    return changed;
}

} // namespace korva::db::sqlite
