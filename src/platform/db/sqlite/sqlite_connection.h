#pragma once

#include "sqlite_handles.h"
#include "sqlite_translation.h"
#include "platform/db/database_error.h"
#include "platform/db/connection_profile.h"
#include "platform/db/driver.h"

#include <memory>

namespace korva::db::sqlite {

// One embedded connection: the database file(s) its profile asks for, the
// profile's per-connection state, and the driver's translator.
class SqliteConnection final : public Connection, public std::enable_shared_from_this<SqliteConnection> {
public:
    SqliteConnection(ConnectionHandle db, QString userName, std::shared_ptr<SqliteTranslator> translator);
    // Keeps what the profile prepared for as long as the connection.
    void keep(std::unique_ptr<ConnectionState> state) { state_ = std::move(state); }
    ~SqliteConnection() override;

    std::unique_ptr<Cursor> openCursor(const QString& text, const ParameterLookup& params) override;
    qint64 execute(const QString& text, const ParameterLookup& params) override;
    QString userName() const override { return userName_; }

    sqlite3* handle() const { return db_.get(); }

    // Prepares and binds one translated statement; errors name both texts.
    StatementHandle prepare(const QString& moduleText, const SqliteStatement& statement,
                            const ParameterLookup& params);
    [[noreturn]] void fail(const QString& moduleText, const QByteArray& sentText, int code);

private:
    qint64 runToEnd(const QString& moduleText, const SqliteStatement& statement, const ParameterLookup& params);

    // Declared before the handle, so destroyed after it: routines registered
    // with this state go with the handle, before the state does.
    std::unique_ptr<ConnectionState> state_;
    ConnectionHandle db_;
    QString userName_;
    std::shared_ptr<SqliteTranslator> translator_;
};

} // namespace korva::db::sqlite
