#include "postgres_connection.h"

#include "connection_string.h"
#include "postgres_cursor.h"
#include "platform/db/bind_kind.h"
#include "platform/db/database_error.h"
#include "platform/db/run_scope.h"
#include "platform/db/shown_statement.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace korva::db::postgres {

namespace api = korva::postgres;

namespace {

// Type of a bound value: numbers and dates are typed so that the server does
// not have to guess from the context; texts and NULL are left to the context,
// as the host's server converts them.
constexpr Oid kInt8 = 20, kFloat8 = 701, kNumeric = 1700, kTimestamp = 1114, kUnknown = 0;

struct BoundValues {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<Oid> types;
};

bool encode(const Variant& value, QByteArray& text, Oid& type, bool& isNull) {
    isNull = false;
    const std::optional<BindKind> kind = bindKindOf(value.kind());
    if (!kind) return false;
    switch (*kind) {
    case BindKind::Null:
        isNull = true;
        type = kUnknown;
        break;
    case BindKind::Integer:
        text = QByteArray::number(value.toInteger());
        type = kInt8;
        break;
    case BindKind::UInt64:
        text = QByteArray::number(value.toFloat(), 'f', 0);
        type = kNumeric;
        break;
    case BindKind::Float: {
        // A whole number goes as an integer, so that a comparison with an
        // integer column keeps that column's index usable.
        const double v = value.toFloat();
        if (std::trunc(v) == v && std::fabs(v) < 9.0e15) {
            text = QByteArray::number(static_cast<qint64>(v));
            type = kInt8;
        } else {
            text = QByteArray::number(v, 'g', 17);
            type = kFloat8;
        }
        break;
    }
    case BindKind::Date:
        text = value.toDateTime().toIso().toUtf8();
        type = kTimestamp;
        break;
    case BindKind::Text:
        text = value.toText().toUtf8();
        type = kUnknown;
        break;
    case BindKind::Boolean:
        text = value.toBool() ? "1" : "0";
        type = kInt8;
        break;
    }
    return true;
}

// Undoes what a statement (or a block) did unless commit() is reached: a
// transaction of its own when none is open, a savepoint inside one. The
// client's rows of the session-private tables go back as they were too.
class StatementScope {
public:
    enum class Mode { Transaction, Savepoint };
    StatementScope(PostgresConnection& connection, const QString& moduleText, Mode mode)
        : connection_(connection), mode_(mode), tables_(connection.clientTables()) {
        if (mode_ == Mode::Transaction) connection_.begin(moduleText);
        if (mode_ == Mode::Savepoint) connection_.runPlain(moduleText, "SAVEPOINT korva_statement");
    }
    // Runs while the statement's failure is on its way up: that failure is
    // the one reported. Should the undo fail too, the connection is broken
    // and the next statement finds it so.
    ~StatementScope() {
        if (done_) return;
        if (PQstatus(connection_.handle()) != CONNECTION_OK) return;
        if (mode_ == Mode::Transaction) {
            connection_.runBestEffort("ROLLBACK");
            return;
        }
        if (connection_.runBestEffort("ROLLBACK TO SAVEPOINT korva_statement"))
            connection_.runBestEffort("RELEASE SAVEPOINT korva_statement");
    }
    void commit(const QString& moduleText) {
        if (mode_ == Mode::Transaction) {
            const api::ResultPtr result = connection_.runPlain(moduleText, "COMMIT");
            // The server answers COMMIT of a transaction it had aborted with ROLLBACK.
            if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
                throw DatabaseError::statementFailed(QStringLiteral("The statement's changes were not saved: the "
                                                                    "server rolled its transaction back"),
                                                     DatabaseError::Kind::Other, {shownStatement(moduleText)}, {});
        }
        if (mode_ == Mode::Savepoint) connection_.runPlain(moduleText, "RELEASE SAVEPOINT korva_statement");
        tables_.keep();
        done_ = true;
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    PostgresConnection& connection_;
    Mode mode_;
    ClientTables::Undo tables_; // the client's rows go back with the statement
    bool done_ = false;
};

// How long past the statement timeout the client still waits for the
// server's answer (the server's own timer fires first when it runs), and then
// for the answer to its cancel request.
constexpr std::chrono::milliseconds kAnswerGrace{2000};

} // namespace

PostgresConnection::PostgresConnection(api::ConnectWords connectWords, QString userName, TransactionSettings settings,
                                       std::shared_ptr<const PostgresProfile> profile,
                                       std::shared_ptr<dialect::TranslationCache> translations)
    : connectWords_(std::move(connectWords)), userName_(std::move(userName)), settings_(settings),
      profile_(std::move(profile)), translations_(std::move(translations)), tables_(profile_->catalog) {}

PostgresConnection::~PostgresConnection() = default;

void PostgresConnection::open() {
    // A lost session's state stays until a new session has been prepared with
    // it, so a reconnection that fails can be tried again with it.
    // libpq may echo a value of the connection string (a bad percent escape of
    // a password, say): the passwords given are hidden in it, on a
    // reconnection as on a first connect.
    QStringList passwords;
    for (const auto& [key, value] : connectWords_) {
        if (key == "dbname") passwords << passwordsIn(QString::fromUtf8(value));
        if (key == "password") passwords << QString::fromUtf8(value);
    }
    try {
        conn_ = api::connect(connectWords_, [&](const QString& text) { return withoutPasswords(text, passwords); });
    } catch (const api::PostgresError& e) {
        throw DatabaseError::connectionFailed(
            e.message(), e.passwordNeeded() ? DatabaseError::Kind::PasswordNeeded : DatabaseError::Kind::CannotConnect,
            {e.serverMessage()});
    }
    if (userName_.isEmpty()) userName_ = QString::fromUtf8(PQuser(conn_.get()));
    if (profile_->prepare) {
        ConnectionContext context;
        context.userName = userName_;
        context.previous = state_.get();
        try {
            state_ = profile_->prepare(conn_.get(), context);
        } catch (const DatabaseError&) { throw; } catch (const Exception& e) {
            throw DatabaseError::connectionFailed(
                QStringLiteral("Cannot prepare the server connection: %1").arg(e.message()));
        }
    }
}

QString PostgresConnection::lostMessage(const QString& reason) {
    return QStringLiteral("The connection to the database server was lost: %1").arg(reason);
}

void PostgresConnection::noteLoss(const QString& reason, std::uint64_t inRun) {
    lossSeen_ = true;
    lostInRun_ = inRun;
    lossReason_ = reason;
}

void PostgresConnection::reopenIfLost() {
    const std::uint64_t run = RunScope::current();
    // A session the server ended while the connection was idle (a restart
    // between two runs) is found here, before a statement is sent: it is a
    // loss inside the run only when the run has used the connection already.
    const bool idle = conn_ && PQtransactionStatus(conn_.get()) == PQTRANS_IDLE && openCursors_ == 0;
    QString endReason;
    if (!lossSeen_ && idle && !api::stillConnected(conn_.get(), endReason))
        noteLoss(endReason, run != 0 && run == lastRun_ ? run : 0);
    lastRun_ = run;
    // A session the server said it ends can still read as connected: it is
    // replaced all the same.
    if (!lossSeen_ && conn_ && PQstatus(conn_.get()) == CONNECTION_OK) return;
    if (!lossSeen_) noteLoss(QString::fromUtf8(PQerrorMessage(conn_.get())).trimmed(), run);
    // A run that lost its session fails to its end: a new session would not
    // be the one the run's earlier statements saw.
    if (run != 0 && lostInRun_ == run) throw DatabaseError::connectionLost(lostMessage(lossReason_), {lossReason_});
    ++generation_;
    openCursors_ = 0;
    cursorTransaction_ = false;
    // Should the new session fail too, the rest of this run fails with it.
    lostInRun_ = run;
    open();
    lossSeen_ = false;
}

std::optional<api::AnswerLimit> PostgresConnection::answerLimit() const {
    if (settings_.statementTimeoutMs <= 0) return std::nullopt;
    return api::AnswerLimit{std::chrono::milliseconds(settings_.statementTimeoutMs) + kAnswerGrace, kAnswerGrace};
}

api::ResultPtr PostgresConnection::answer(const QString& moduleText, const QByteArray& sentText, bool sent) {
    try {
        return api::awaitAnswer(conn_.get(), sent, answerLimit());
    } catch (const api::NoAnswer& e) {
        // Nothing more can be read or sent on it in order: the next statement
        // connects again (or, inside this run, fails the run).
        conn_.reset();
        noteLoss(e.message(), RunScope::current());
        const QString shown = shownStatement(moduleText);
        throw DatabaseError::connectionLost(
            lostMessage(e.message()), {e.serverMessage()},
            {shown, shown.startsWith(u'<') ? QString() : QString::fromUtf8(sentText).trimmed()});
    }
}

void PostgresConnection::fail(const QString& moduleText, const QByteArray& sentText, const PGresult* result) {
    const QString state = api::sqlState(result);
    const QString serverText = api::errorText(conn_.get(), result);
    // The server gives every error of its own a SQLSTATE; a failure without
    // one is libpq's, about the connection itself ("server closed the
    // connection unexpectedly" can come before libpq marks the connection bad).
    const bool lost = PQstatus(conn_.get()) != CONNECTION_OK || state.isEmpty() ||
                      state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"));
    QString message = serverText;
    DatabaseError::Kind kind = DatabaseError::Kind::Other;
    if (lost) {
        noteLoss(serverText, RunScope::current());
        message = lostMessage(serverText);
        kind = DatabaseError::Kind::ConnectionLost;
    } else if (state == QLatin1String("57014")) {
        message = QStringLiteral("The statement was cancelled: it ran longer than the statement timeout allows (%1)")
                      .arg(serverText);
        kind = DatabaseError::Kind::StatementTimeout;
    } else if (state == QLatin1String("55P03")) {
        message =
            QStringLiteral("The database is busy: another session holds a lock that was not released in time (%1)")
                .arg(serverText);
        kind = DatabaseError::Kind::LockTimeout;
    } else if (state == QLatin1String("40P01")) {
        message =
            QStringLiteral("The statement was stopped to break a deadlock with another session (%1)").arg(serverText);
        kind = DatabaseError::Kind::Deadlock;
    } else if (state == QLatin1String("25006")) {
        message = QStringLiteral("The database takes no changes on this connection (a read-only standby server or a "
                                 "read-only login): %1")
                      .arg(serverText);
        kind = DatabaseError::Kind::ReadOnly;
    }
    if (!lost && profile_->hint) {
        const QString hint = profile_->hint(state, serverText, userName_);
        if (!hint.isEmpty()) message += QStringLiteral(". ") + hint;
    }
    const QString shown = shownStatement(moduleText);
    const QString shownSent = shown.startsWith(u'<') ? QString() : QString::fromUtf8(sentText).trimmed();
    throw DatabaseError::statementFailed(message, kind, {shown, shownSent}, {serverText, 0, state}, !lost);
}

api::ResultPtr PostgresConnection::runPlain(const QString& moduleText, const QByteArray& sql) {
    api::ResultPtr result = answer(moduleText, sql, PQsendQuery(conn_.get(), sql.constData()) == 1);
    if (!api::succeeded(result.get())) fail(moduleText, sql, result.get());
    return result;
}

bool PostgresConnection::runBestEffort(const char* sql) noexcept {
    if (PQstatus(conn_.get()) != CONNECTION_OK) return false;
    try {
        const api::ResultPtr result = answer(QString(), sql, PQsendQuery(conn_.get(), sql) == 1);
        return api::succeeded(result.get());
    } catch (const Exception&) {
        return false; // the server left it unanswered; the connection is closed and the next statement finds it so
    }
}

void PostgresConnection::begin(const QString& moduleText) {
    // lock_timeout 0 would wait for ever on the server; the shortest wait it
    // knows is what "do not wait" means here.
    QByteArray sql = "BEGIN; SET LOCAL lock_timeout = " + QByteArray::number(std::max(settings_.lockTimeoutMs, 1)) +
                     "; SET LOCAL DateStyle = 'ISO, DMY'"; // dates come back as ISO, day-first texts are read
    // Without a timeout of its own the caller's server setting stays.
    if (settings_.statementTimeoutMs > 0)
        sql += "; SET LOCAL statement_timeout = " + QByteArray::number(settings_.statementTimeoutMs);
    if (profile_->transactionStart) {
        const QByteArray state = profile_->transactionStart(conn_.get(), state_.get());
        if (!state.isEmpty()) sql += "; " + state;
    }
    runPlain(moduleText, sql);
}

void PostgresConnection::rememberState(const QString& moduleText) {
    if (profile_->stateQuery.isEmpty() || !profile_->rememberState) return;
    const api::ResultPtr row = runPlain(moduleText, profile_->stateQuery);
    profile_->rememberState(row.get(), state_.get());
}

api::ResultPtr PostgresConnection::run(const QString& moduleText, const dialect::Statement& statement,
                                       const ParameterLookup& params) {
    BoundValues bound;
    bound.texts.resize(statement.binds.size());
    std::vector<bool> nulls(statement.binds.size(), false);
    bound.types.resize(statement.binds.size(), kUnknown);
    for (std::size_t i = 0; i < statement.binds.size(); ++i) {
        const auto& bind = statement.binds[i];
        if (bind.literal) {
            bound.texts[i] = QByteArray::fromStdString(*bind.literal);
            continue;
        }
        if (bind.rows) { // cast to the column's array type in the text
            bound.texts[i] = tables_.arrayLiteral(*bind.rows);
            continue;
        }
        const QString parameter = QString::fromStdString(bind.parameter);
        const Variant* value = params(parameter);
        if (value == nullptr || value->isEmpty())
            throw DatabaseError::statementRefused(
                QStringLiteral("No value for parameter '%1'").arg(parameter),
                {shownStatement(moduleText), QString::fromStdString(statement.sql).trimmed()});
        bool isNull = false;
        if (!encode(*value, bound.texts[i], bound.types[i], isNull))
            throw DatabaseError::statementRefused(
                QStringLiteral("Parameter '%1' holds a value of kind %2, which cannot be sent to the database")
                    .arg(parameter, Variant::kindName(value->kind())),
                {shownStatement(moduleText), QString::fromStdString(statement.sql).trimmed()});
        nulls[i] = isNull;
    }
    for (std::size_t i = 0; i < bound.texts.size(); ++i)
        bound.values.push_back(nulls[i] ? nullptr : bound.texts[i].constData());
    const QByteArray sql = QByteArray::fromStdString(statement.sql);
    const bool sent = PQsendQueryParams(conn_.get(), sql.constData(), static_cast<int>(bound.values.size()),
                                        bound.types.data(), bound.values.data(), nullptr, nullptr, 0) == 1;
    api::ResultPtr result = answer(moduleText, sql, sent);
    if (!api::succeeded(result.get())) fail(moduleText, sql, result.get());
    return result;
}

qint64 PostgresConnection::runOne(const QString& moduleText, const dialect::Statement& statement,
                                  const ParameterLookup& params) {
    const api::ResultPtr result = run(moduleText, statement, params);
    if (statement.change) return tables_.apply(*statement.change, result.get(), moduleText);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

qint64 PostgresConnection::execute(const QString& text, const ParameterLookup& params) {
    reopenIfLost();
    reportUncommitted();
    const std::shared_ptr<const dialect::Translation> translated = translateForServer(*translations_, shapeKeys_, text);
    const dialect::Translation& translation = *translated;
    const bool inTransaction = PQtransactionStatus(conn_.get()) != PQTRANS_IDLE;
    StatementScope scope(*this, text,
                         inTransaction ? StatementScope::Mode::Savepoint : StatementScope::Mode::Transaction);
    qint64 changed = 0;
    bool changesSession = false;
    for (const dialect::Statement& statement : translation.statements) {
        changed += runOne(text, statement, params);
        changesSession = changesSession || statement.kind == dialect::Statement::Kind::Call ||
                         statement.kind == dialect::Statement::Kind::Session;
    }
    if (changesSession) rememberState(text);
    scope.commit(text);
    return changed;
}

std::unique_ptr<Cursor> PostgresConnection::openCursor(const QString& text, const ParameterLookup& params) {
    reopenIfLost();
    reportUncommitted();
    const std::shared_ptr<const dialect::Translation> translated = translateForServer(*translations_, shapeKeys_, text);
    const dialect::Translation& translation = *translated;
    if (translation.statements.size() != 1)
        throw DatabaseError::statementRefused(
            QStringLiteral("A block of statements returns no rows to open; it must be executed instead"),
            {shownStatement(text)});
    const dialect::Statement& statement = translation.statements.front();
    const bool inTransaction = PQtransactionStatus(conn_.get()) != PQTRANS_IDLE;
    if (statement.kind != dialect::Statement::Kind::Query || statement.change) {
        // Not a query (a CALL, a DML with RETURNING): its whole result at once.
        StatementScope scope(*this, text,
                             inTransaction ? StatementScope::Mode::Savepoint : StatementScope::Mode::Transaction);
        api::ResultPtr result = run(text, statement, params);
        if (statement.change) tables_.apply(*statement.change, result.get(), text);
        if (statement.kind == dialect::Statement::Kind::Call || statement.kind == dialect::Statement::Kind::Session)
            rememberState(text);
        scope.commit(text);
        if (statement.change) result.reset(PQmakeEmptyPGresult(conn_.get(), PGRES_COMMAND_OK));
        return std::make_unique<PostgresCursor>(shared_from_this(), QByteArray(), text, std::move(result));
    }
    const QByteArray name = "korva_cursor_" + QByteArray::number(++nextCursor_);
    if (!inTransaction) {
        begin(text);
        cursorTransaction_ = true;
    }
    dialect::Statement declare = statement;
    declare.sql = "DECLARE " + name.toStdString() + " NO SCROLL CURSOR FOR " + statement.sql;
    api::ResultPtr first;
    try {
        // Inside the cursor's own new transaction a failure ends it (below);
        // inside one that holds other cursors, only its savepoint is undone.
        std::optional<StatementScope> scope;
        if (openCursors_ > 0) scope.emplace(*this, text, StatementScope::Mode::Savepoint);
        run(text, declare, params);
        ++openCursors_;
        try {
            first = runPlain(text, "FETCH FORWARD " + QByteArray::number(kFetchBlock) + " FROM " + name);
        } catch (...) {
            --openCursors_;
            throw;
        }
        if (scope) scope->commit(text);
    } catch (...) {
        if (openCursors_ == 0 && cursorTransaction_ && PQstatus(conn_.get()) == CONNECTION_OK) {
            // The cursor's failure is the one reported; a rollback that fails
            // too leaves a broken connection the next statement finds.
            runBestEffort("ROLLBACK");
            cursorTransaction_ = false;
        }
        throw;
    }
    return std::make_unique<PostgresCursor>(shared_from_this(), name, text, std::move(first));
}

void PostgresConnection::closeCursor(const QByteArray& name, unsigned generation) {
    if (generation != generation_ || !conn_ || PQstatus(conn_.get()) != CONNECTION_OK) return;
    --openCursors_;
    const PGTransactionStatusType status = PQtransactionStatus(conn_.get());
    if (status == PQTRANS_INERROR) {
        if (cursorTransaction_) {
            // The failed FETCH that broke the transaction was reported when it
            // happened; a rollback that fails too leaves a broken connection
            // the next statement finds.
            runBestEffort("ROLLBACK");
            cursorTransaction_ = false;
            openCursors_ = 0;
        }
        return;
    }
    // A CLOSE that fails leaves the transaction failed, which the COMMIT below
    // then reports; inside a transaction of the caller's, the caller's COMMIT does.
    runBestEffort(("CLOSE " + name).constData());
    if (openCursors_ == 0 && cursorTransaction_) {
        cursorTransaction_ = false;
        // Statements run while the cursor was open are part of its
        // transaction: a COMMIT that fails (a deferred constraint, say) or
        // that the server answers with ROLLBACK lost them. A cursor closes
        // where nothing can throw, so the next statement reports it.
        api::ResultPtr result;
        try {
            result = answer(QString(), "COMMIT", PQsendQuery(conn_.get(), "COMMIT") == 1);
        } catch (const Exception&) {
            return; // unanswered: the connection is closed, and the next statement finds it so
        }
        if (PQstatus(conn_.get()) != CONNECTION_OK) return; // the loss is found and reported by the next statement
        if (!api::succeeded(result.get()))
            uncommitted_ = api::errorText(conn_.get(), result.get());
        else if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
            uncommitted_ = QStringLiteral("the server rolled the transaction back");
    }
}

void PostgresConnection::reportUncommitted() {
    if (uncommitted_.isEmpty()) return;
    const QString why = std::exchange(uncommitted_, QString());
    throw DatabaseError::statementFailed(
        QStringLiteral("The changes made while a list was open were not saved when it was closed: %1").arg(why),
        DatabaseError::Kind::Other, {}, {why});
}

} // namespace korva::db::postgres
