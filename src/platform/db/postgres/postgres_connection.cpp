#include "postgres_connection.h"

#include "connection_string.h"
#include "postgres_cursor.h"
#include "platform/db/database_error.h"
#include "platform/db/run_scope.h"
#include "platform/db/shown_statement.h"

#include <QString>

#include <cmath>
#include <cstdlib>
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
    using K = Variant::Kind;
    isNull = false;
    switch (value.kind()) {
    case K::Null:
        isNull = true;
        type = kUnknown;
        return true;
    case K::SmallInt:
    case K::Integer:
    case K::ShortInt:
    case K::Byte:
    case K::Word:
    case K::LongWord:
    case K::Int64:
        text = QByteArray::number(value.toInteger());
        type = kInt8;
        return true;
    case K::UInt64:
        text = QByteArray::number(value.toFloat(), 'f', 0);
        type = kNumeric;
        return true;
    case K::Single:
    case K::Double:
    case K::Currency: {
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
        return true;
    }
    case K::Date:
        text = value.toDateTime().toIso().toUtf8();
        type = kTimestamp;
        return true;
    case K::String:
    case K::UString:
    case K::OleStr:
        text = value.toText().toUtf8();
        type = kUnknown;
        return true;
    case K::Boolean:
        text = value.toBool() ? "1" : "0";
        type = kInt8;
        return true;
    default: return false;
    }
}

// Undoes what a statement (or a block) did unless commit() is reached: a
// transaction of its own when none is open, a savepoint inside one, nothing
// for a single statement outside a transaction.
class StatementScope {
public:
    enum class Mode { None, Transaction, Savepoint };
    StatementScope(PostgresConnection& connection, const QString& moduleText, Mode mode)
        : connection_(connection), mode_(mode) {
        if (mode_ == Mode::Transaction) connection_.runPlain(moduleText, "BEGIN");
        if (mode_ == Mode::Savepoint) connection_.runPlain(moduleText, "SAVEPOINT korva_statement");
    }
    // Runs while the statement's failure is on its way up: that failure is
    // the one reported. Should the undo fail too, the connection is broken
    // and the next statement finds it so.
    ~StatementScope() {
        if (done_ || mode_ == Mode::None || PQstatus(connection_.handle()) != CONNECTION_OK) return;
        if (mode_ == Mode::Transaction) {
            api::execBestEffort(connection_.handle(), "ROLLBACK");
            return;
        }
        if (api::execBestEffort(connection_.handle(), "ROLLBACK TO SAVEPOINT korva_statement"))
            api::execBestEffort(connection_.handle(), "RELEASE SAVEPOINT korva_statement");
    }
    void commit(const QString& moduleText) {
        if (mode_ == Mode::Transaction) connection_.runPlain(moduleText, "COMMIT");
        if (mode_ == Mode::Savepoint) connection_.runPlain(moduleText, "RELEASE SAVEPOINT korva_statement");
        done_ = true;
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    PostgresConnection& connection_;
    Mode mode_;
    bool done_ = false;
};

} // namespace

PostgresConnection::PostgresConnection(api::ConnectWords connectWords, QString userName,
                                       std::shared_ptr<const PostgresProfile> profile,
                                       std::shared_ptr<dialect::TranslationCache> translations)
    : connectWords_(std::move(connectWords)), userName_(std::move(userName)), profile_(std::move(profile)),
      translations_(std::move(translations)) {}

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
    } catch (const api::PostgresError& e) { throw DatabaseError(e.message(), {{}, {}, e.serverMessage(), 0, false}); }
    if (userName_.isEmpty()) userName_ = QString::fromUtf8(PQuser(conn_.get()));
    // Dates come back as 'YYYY-MM-DD HH:MM:SS' and day-first texts are read as
    // the module writes them.
    runPlain(QString(), "SET DateStyle = 'ISO, DMY'");
    if (profile_->prepare) {
        ConnectionContext context;
        context.userName = userName_;
        context.previous = state_.get();
        try {
            state_ = profile_->prepare(conn_.get(), context);
        } catch (const DatabaseError&) { throw; } catch (const Exception& e) {
            throw DatabaseError(QStringLiteral("Cannot prepare the server connection: %1").arg(e.message()),
                                {{}, {}, {}, 0, false});
        }
    }
}

QString PostgresConnection::lostMessage(const QString& reason) {
    return QStringLiteral("The connection to the database server was lost: %1").arg(reason);
}

void PostgresConnection::noteLoss(const QString& reason) {
    lossSeen_ = true;
    lostInRun_ = RunScope::current();
    lossReason_ = reason;
}

void PostgresConnection::reopenIfLost() {
    if (conn_ && PQstatus(conn_.get()) == CONNECTION_OK) return;
    if (!lossSeen_) noteLoss(QString::fromUtf8(PQerrorMessage(conn_.get())).trimmed());
    // A run that lost its session fails to its end: a new session would lack
    // the rows the run wrote into the lost one (its filter lists).
    const std::uint64_t run = RunScope::current();
    if (run != 0 && lostInRun_ == run) throw DatabaseError(lostMessage(lossReason_), {{}, {}, lossReason_, 0, false});
    ++generation_;
    openCursors_ = 0;
    cursorTransaction_ = false;
    // Should the new session fail too, the rest of this run fails with it.
    lostInRun_ = run;
    open();
    lossSeen_ = false;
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
    if (lost) {
        noteLoss(serverText);
        message = lostMessage(serverText);
    } else if (state == QLatin1String("57014"))
        message = QStringLiteral("The statement was cancelled: it ran longer than the statement timeout allows (%1)")
                      .arg(serverText);
    else if (state == QLatin1String("55P03"))
        message =
            QStringLiteral("The database is busy: another session holds a lock that was not released in time (%1)")
                .arg(serverText);
    else if (state == QLatin1String("40P01"))
        message =
            QStringLiteral("The statement was stopped to break a deadlock with another session (%1)").arg(serverText);
    const QString shown = shownStatement(moduleText);
    const QString shownSent = shown.startsWith(u'<') ? QString() : QString::fromUtf8(sentText).trimmed();
    throw DatabaseError(message, {shown, shownSent, serverText, 0, !lost, state});
}

api::ResultPtr PostgresConnection::runPlain(const QString& moduleText, const QByteArray& sql) {
    api::ResultPtr result(PQexec(conn_.get(), sql.constData()));
    if (!api::succeeded(result.get())) fail(moduleText, sql, result.get());
    return result;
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
        const QString parameter = QString::fromStdString(bind.parameter);
        const Variant* value = params(parameter);
        if (value == nullptr || value->isEmpty())
            throw DatabaseError(
                QStringLiteral("No value for parameter '%1'").arg(parameter),
                {shownStatement(moduleText), QString::fromStdString(statement.sql).trimmed(), {}, 0, true});
        bool isNull = false;
        if (!encode(*value, bound.texts[i], bound.types[i], isNull))
            throw DatabaseError(
                QStringLiteral("Parameter '%1' holds a value of kind %2, which cannot be sent to the database")
                    .arg(parameter, Variant::kindName(value->kind())),
                {shownStatement(moduleText), QString::fromStdString(statement.sql).trimmed(), {}, 0, true});
        nulls[i] = isNull;
    }
    for (std::size_t i = 0; i < bound.texts.size(); ++i)
        bound.values.push_back(nulls[i] ? nullptr : bound.texts[i].constData());
    api::ResultPtr result(PQexecParams(conn_.get(), statement.sql.c_str(), static_cast<int>(bound.values.size()),
                                       bound.types.data(), bound.values.data(), nullptr, nullptr, 0));
    if (!api::succeeded(result.get())) fail(moduleText, QByteArray::fromStdString(statement.sql), result.get());
    return result;
}

qint64 PostgresConnection::runOne(const QString& moduleText, const dialect::Statement& statement,
                                  const ParameterLookup& params) {
    const api::ResultPtr result = run(moduleText, statement, params);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

qint64 PostgresConnection::execute(const QString& text, const ParameterLookup& params) {
    reopenIfLost();
    reportUncommitted();
    const std::shared_ptr<const dialect::Translation> translated = translateForServer(*translations_, shapeKeys_, text);
    const dialect::Translation& translation = *translated;
    const bool inTransaction = PQtransactionStatus(conn_.get()) != PQTRANS_IDLE;
    const bool block = translation.statements.size() > 1;
    StatementScope::Mode mode = StatementScope::Mode::None;
    if (block)
        mode = inTransaction ? StatementScope::Mode::Savepoint : StatementScope::Mode::Transaction;
    else if (inTransaction)
        mode = StatementScope::Mode::Savepoint;
    StatementScope scope(*this, text, mode);
    qint64 changed = 0;
    bool changesSession = false;
    for (const dialect::Statement& statement : translation.statements) {
        changed += runOne(text, statement, params);
        changesSession = changesSession || statement.kind == dialect::Statement::Kind::Call ||
                         statement.kind == dialect::Statement::Kind::Session;
    }
    scope.commit(text);
    if (changesSession && profile_->remember) profile_->remember(conn_.get(), state_.get());
    return changed;
}

std::unique_ptr<Cursor> PostgresConnection::openCursor(const QString& text, const ParameterLookup& params) {
    reopenIfLost();
    reportUncommitted();
    const std::shared_ptr<const dialect::Translation> translated = translateForServer(*translations_, shapeKeys_, text);
    const dialect::Translation& translation = *translated;
    if (translation.statements.size() != 1)
        throw DatabaseError(
            QStringLiteral("A block of statements returns no rows to open; it must be executed instead"),
            {shownStatement(text), {}, {}, 0, true});
    const dialect::Statement& statement = translation.statements.front();
    if (statement.kind != dialect::Statement::Kind::Query) {
        // Not a query (a CALL, a DML with RETURNING): its whole result at once.
        api::ResultPtr result = run(text, statement, params);
        return std::make_unique<PostgresCursor>(shared_from_this(), QByteArray(), text, std::move(result));
    }
    const QByteArray name = "korva_cursor_" + QByteArray::number(++nextCursor_);
    if (PQtransactionStatus(conn_.get()) == PQTRANS_IDLE) {
        runPlain(text, "BEGIN");
        cursorTransaction_ = true;
    }
    dialect::Statement declare = statement;
    declare.sql = "DECLARE " + name.toStdString() + " NO SCROLL CURSOR FOR " + statement.sql;
    api::ResultPtr first;
    try {
        StatementScope scope(*this, text,
                             openCursors_ > 0 ? StatementScope::Mode::Savepoint : StatementScope::Mode::None);
        run(text, declare, params);
        ++openCursors_;
        try {
            first = runPlain(text, "FETCH FORWARD " + QByteArray::number(kFetchBlock) + " FROM " + name);
        } catch (...) {
            --openCursors_;
            throw;
        }
        scope.commit(text);
    } catch (...) {
        if (openCursors_ == 0 && cursorTransaction_ && PQstatus(conn_.get()) == CONNECTION_OK) {
            // The cursor's failure is the one reported; a rollback that fails
            // too leaves a broken connection the next statement finds.
            api::execBestEffort(conn_.get(), "ROLLBACK");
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
            api::execBestEffort(conn_.get(), "ROLLBACK");
            cursorTransaction_ = false;
            openCursors_ = 0;
        }
        return;
    }
    // A CLOSE that fails leaves the transaction failed, which the COMMIT below
    // then reports; inside a transaction of the caller's, the caller's COMMIT does.
    api::execBestEffort(conn_.get(), ("CLOSE " + name).constData());
    if (openCursors_ == 0 && cursorTransaction_) {
        cursorTransaction_ = false;
        // Statements run while the cursor was open are part of its
        // transaction: a COMMIT that fails (a deferred constraint, say) or
        // that the server answers with ROLLBACK lost them. A cursor closes
        // where nothing can throw, so the next statement reports it.
        const api::ResultPtr result(PQexec(conn_.get(), "COMMIT"));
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
    throw DatabaseError(
        QStringLiteral("The changes made while a list was open were not saved when it was closed: %1").arg(why),
        {{}, {}, why, 0, true});
}

} // namespace korva::db::postgres
