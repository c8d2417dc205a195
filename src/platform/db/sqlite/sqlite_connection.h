#pragma once

#include "sqlite_handles.h"
#include "sqlite_translation.h"
#include "platform/db/database_error.h"
#include "platform/db/driver.h"
#include "schema/host_session.h"

#include <memory>

namespace korva::db::sqlite {

// One embedded connection: an in-memory main database with the host's schema
// files attached, the host routines registered, and the connection's own
// session state (user, current company, role).
class SqliteConnection final : public Connection, public std::enable_shared_from_this<SqliteConnection> {
public:
    SqliteConnection(ConnectionHandle db, std::unique_ptr<schema::HostSession> session);
    ~SqliteConnection() override;

    std::unique_ptr<Cursor> openCursor(const QString& text, const ParameterLookup& params) override;
    qint64 execute(const QString& text, const ParameterLookup& params) override;
    QString userName() const override { return session_->userName; }

    sqlite3* handle() const { return db_.get(); }

    // Prepares and binds one translated statement; errors name both texts.
    StatementHandle prepare(const QString& moduleText, const SqliteStatement& statement,
                            const ParameterLookup& params);
    [[noreturn]] void fail(const QString& moduleText, const QByteArray& sentText, int code);

private:
    qint64 runToEnd(const QString& moduleText, const SqliteStatement& statement, const ParameterLookup& params);

    ConnectionHandle db_;
    std::unique_ptr<schema::HostSession> session_;
};

} // namespace korva::db::sqlite
