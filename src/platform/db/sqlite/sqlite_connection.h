#pragma once

#include "declared_keys.h"
#include "platform/sqlite_api/sqlite_api.h"
#include "platform/db/database_error.h"
#include "platform/db/driver.h"
#include "platform/db/connection_profile.h"
#include "platform/db/dialect/translation_cache.h"
#include "platform/db/dialect/translator.h"
#include "platform/db/shape_keys.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <memory>

namespace korva::db::sqlite {

// One embedded connection: the database file(s) its profile asks for, the
// profile's per-connection state, and the driver's translations.
class SqliteConnection final : public Connection, public std::enable_shared_from_this<SqliteConnection> {
public:
    SqliteConnection(korva::sqlite::ConnectionPtr db, QString userName,
                     std::shared_ptr<dialect::TranslationCache> translations);
    // Keeps what the profile prepared for as long as the connection.
    void keep(std::unique_ptr<ConnectionState> state) { state_ = std::move(state); }
    ~SqliteConnection() override;

    std::unique_ptr<Cursor> openCursor(const QString& text, const ParameterLookup& params) override;
    qint64 execute(const QString& text, const ParameterLookup& params) override;
    QString userName() const override { return userName_; }

    sqlite3* handle() const { return db_.get(); }

    // Bounds each statement, and each step of a cursor, to `statementMs`,
    // with lock waits inside it bounded by `busyMs` as well: a step that runs
    // past the bound is interrupted, a lock wait stops at it, and either fails
    // as a statement timeout. Set once, after opening; without it SQLite's own
    // busy timeout applies and nothing else is bounded.
    void setStatementTimeout(int statementMs, int busyMs);
    // Starts the bound of the statement or step about to run.
    void startStatement() {
        if (statementTimeout_.count() > 0) {
            deadline_ = std::chrono::steady_clock::now() + statementTimeout_;
            timedOut_ = false;
        }
    }

    // Prepares and binds one translated statement; errors name both texts.
    korva::sqlite::StatementPtr prepare(const QString& moduleText, const dialect::Statement& statement,
                                        const ParameterLookup& params);
    // The declared kind of a result column: its declared type, and for a
    // text column of a table, whether the table declares it a date (the
    // host's date columns are text whose check round-trips it through
    // julianday()). Unknown for an expression.
    FieldKind columnKind(sqlite3_stmt* stmt, int column);

    // Throws the DatabaseError for a failed call: the connection's last error, or the one caught.
    [[noreturn]] void fail(const QString& moduleText, const std::string_view sentText, int code);
    [[noreturn]] void fail(const QString& moduleText, const std::string_view sentText,
                           const korva::sqlite::SqliteError& e);

private:
    [[noreturn]] void fail(const QString& moduleText, const std::string_view sentText, int extendedCode,
                           const QString& engineMessage, int code);
    qint64 runToEnd(const QString& moduleText, const dialect::Statement& statement, const ParameterLookup& params);

    // The date columns of a table, by "schema.table"; read once per connection.
    const QSet<QString>& dateColumns(const QString& schemaName, const QString& table);

    std::shared_ptr<const dialect::Translation> translate(const QString& moduleText);

    // Declared before the handle, so destroyed after it: routines registered
    // with this state go with the handle, before the state does.
    std::unique_ptr<ConnectionState> state_;
    korva::sqlite::ConnectionPtr db_;
    QHash<QString, QSet<QString>> dateColumns_;
    QString userName_;
    std::shared_ptr<dialect::TranslationCache> translations_;
    // The catalogue read is a statement of the connection, under its time bound.
    ShapeKeys shapeKeys_{dialect::Target::SQLite, [this](const auto& keys) {
                             startStatement();
                             return declaredKeys(handle(), keys);
                         }};

    static int onProgress(void* connection);
    static int onBusy(void* connection, int count);
    std::chrono::milliseconds statementTimeout_{0};
    std::chrono::milliseconds busyTimeout_{0};
    std::chrono::steady_clock::time_point deadline_{};
    std::chrono::steady_clock::time_point busySince_{};
    bool timedOut_ = false; // the last failure was the statement's bound
};

} // namespace korva::db::sqlite
