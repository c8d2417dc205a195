#pragma once

#include "client_tables.h"
#include "declared_keys.h"
#include "postgres_translation.h"
#include "platform/db/connection_profile.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/driver.h"
#include "platform/postgres_api/answer_wait.h"
#include "platform/postgres_api/postgres_api.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korva::db::postgres {

// What a connection sets in every transaction it opens.
struct TransactionSettings {
    int lockTimeoutMs = 5000;   // 0: wait for no lock
    int statementTimeoutMs = 0; // 0: no limit
};

// One server connection. Parameters are bound natively ($N, values as text,
// numbers and dates typed); rows come from a server-side cursor in blocks,
// so a large result never sits whole in memory. Every statement runs inside
// a transaction that starts with the connection's settings and the session's
// state (SET LOCAL), so nothing depends on the server session outliving one
// transaction: the connection works through a pooler in transaction mode and
// on a read-only standby, and keeps the session-private tables' rows itself
// (ClientTables). While a cursor is open its transaction stays open, and
// every other statement runs under its own savepoint, so one failing
// statement does not break the cursor. A connection the server dropped is
// opened again (and prepared again by the profile) before the next
// statement, unless the loss was found inside a run that had already used the
// connection (RunScope): that run fails to its end. With a statement timeout,
// the client gives up on a server that does not answer (see answerLimit).
class PostgresConnection final : public Connection, public std::enable_shared_from_this<PostgresConnection> {
public:
    PostgresConnection(korva::postgres::ConnectWords connectWords, QString userName, TransactionSettings settings,
                       std::shared_ptr<const PostgresProfile> profile,
                       std::shared_ptr<dialect::TranslationCache> translations);
    ~PostgresConnection() override;

    // Connects and lets the profile prepare the session. Throws DatabaseError.
    void open();

    std::unique_ptr<Cursor> openCursor(const QString& text, const ParameterLookup& params) override;
    qint64 execute(const QString& text, const ParameterLookup& params) override;
    QString userName() const override { return userName_; }

    // The libpq handle; null once a connection the server left unanswered was closed.
    PGconn* handle() const { return conn_.get(); }

    // Runs `sql` with the statement's parameters and checks the outcome.
    korva::postgres::ResultPtr run(const QString& moduleText, const dialect::Statement& statement,
                                   const ParameterLookup& params);
    // Runs fixed SQL (several statements allowed) and checks the outcome; the
    // cursor's FETCH comes through here.
    korva::postgres::ResultPtr runPlain(const QString& moduleText, const QByteArray& sql);
    // Runs clean-up SQL whose failure cannot be reported; answers whether it
    // succeeded. Never waits longer than a statement would.
    bool runBestEffort(const char* sql) noexcept;
    // Opens a transaction with the connection's settings and the session's state.
    void begin(const QString& moduleText);
    // Ends a cursor of this connection's current session; the transaction it
    // needed ends with the last one.
    void closeCursor(const QByteArray& name, unsigned generation);
    unsigned generation() const { return generation_; }
    ClientTables& clientTables() { return tables_; }

    [[noreturn]] void fail(const QString& moduleText, const QByteArray& sentText, const PGresult* result);

private:
    static QString lostMessage(const QString& reason);
    void noteLoss(const QString& reason, std::uint64_t inRun);
    void reopenIfLost();
    // Throws, once, the failure of the COMMIT that ended the last cursor's transaction.
    void reportUncommitted();
    qint64 runOne(const QString& moduleText, const dialect::Statement& statement, const ParameterLookup& params);
    // After a statement that may change the session's state, inside its transaction.
    void rememberState(const QString& moduleText);
    // The server's answer to what was just sent, within answerLimit().
    korva::postgres::ResultPtr answer(const QString& moduleText, const QByteArray& sentText, bool sent);
    std::optional<korva::postgres::AnswerLimit> answerLimit() const;

    // Declared before the handle, so destroyed after it.
    std::unique_ptr<ConnectionState> state_;
    korva::postgres::ConnectionPtr conn_;
    korva::postgres::ConnectWords connectWords_;
    QString userName_;
    TransactionSettings settings_;
    std::shared_ptr<const PostgresProfile> profile_;
    std::shared_ptr<dialect::TranslationCache> translations_;
    ClientTables tables_;
    ShapeKeys shapeKeys_{dialect::Target::PostgreSQL,
                         [this](const auto& keys) { return declaredKeys(handle(), keys); }};
    int openCursors_ = 0;
    bool cursorTransaction_ = false; // BEGIN sent by this connection for its cursors
    unsigned nextCursor_ = 0;
    unsigned generation_ = 0;     // counts reconnections; cursors of an older one are gone
    bool lossSeen_ = false;       // the session is known lost and not yet replaced
    std::uint64_t lostInRun_ = 0; // the run (RunScope) that found it lost, 0 for none
    std::uint64_t lastRun_ = 0;   // the run of the last statement sent
    QString lossReason_;          // the server's or libpq's words for the loss
    QString uncommitted_;         // why the last cursor's transaction did not commit; empty when it did
};

} // namespace korva::db::postgres
