#pragma once

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The checked layer over libpq: the one owner of each libpq handle kind, and
// the calls whose outcome matters, which throw PostgresError with the
// server's own text and SQLSTATE, so no result is silently dropped. A call
// left unchecked on purpose goes through execBestEffort and says why.
namespace korva::postgres {

// A failed libpq call: what was being done, the server's (or libpq's) text and
// the SQLSTATE, empty when the failure is libpq's own (no connection, memory).
class PostgresError : public korva::Exception {
public:
    PostgresError(const QString& what, QString serverMessage, QString sqlState = {}, bool passwordNeeded = false);
    const QString& serverMessage() const { return serverMessage_; }
    const QString& sqlState() const { return sqlState_; }
    // A refused connection: the server asked for a password and none was
    // given (not in the words, nor in libpq's password file or environment).
    bool passwordNeeded() const { return passwordNeeded_; }

private:
    QString serverMessage_;
    QString sqlState_;
    bool passwordNeeded_;
};

// Owns one server connection; finishes it once.
struct ConnectionFinisher {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};
using ConnectionPtr = std::unique_ptr<PGconn, ConnectionFinisher>;

// Owns one result; clears it once.
struct ResultClearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultClearer>;

// Owns the option array of a parsed connection string; frees it once.
struct ConninfoFreer {
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};
using ConninfoPtr = std::unique_ptr<PQconninfoOption, ConninfoFreer>;

// Owns memory libpq allocated for the caller (a quoted name, unescaped bytes,
// a parse message); frees it once.
struct MemoryFreer {
    void operator()(void* memory) const noexcept { PQfreemem(memory); }
};
template <typename T> using MemoryPtr = std::unique_ptr<T, MemoryFreer>;

// Keywords and values for libpq, in order; "dbname" may hold a whole
// connection string, which libpq expands, and the words after it win.
using ConnectWords = std::vector<std::pair<QByteArray, QByteArray>>;

// Connects with `words`. A refused connection throws PostgresError ("Cannot
// connect to the database server: ...") whose text has gone through `shown`:
// libpq may echo a value of the connection string, a password among them;
// passwordNeeded() says whether a password would have been the way in.
ConnectionPtr connect(const ConnectWords& words, const std::function<QString(const QString&)>& shown);

// Whether a statement's result is a success (a command done or rows given).
bool succeeded(const PGresult* result);
// The server's SQLSTATE of a failed result; empty for libpq's own failures.
QString sqlState(const PGresult* result);
// Why a statement failed: the server's primary message, else libpq's message
// of the connection, else the result's status.
QString errorText(PGconn* conn, const PGresult* result);

// Throws PostgresError for a failed result: "what: text", or the text alone
// when `what` is empty.
[[noreturn]] void throwError(PGconn* conn, const PGresult* result, const QString& what = {});
// `result` when it is a success; throws PostgresError otherwise.
ResultPtr check(PGconn* conn, ResultPtr result, const QString& what = {});

// Runs fixed SQL without parameters (several statements allowed); throws
// PostgresError with the server's text.
ResultPtr exec(PGconn* conn, const QString& sql);
// Runs one statement with text parameters bound as $1, $2... (an empty
// optional binds NULL); throws PostgresError with the server's text.
ResultPtr query(PGconn* conn, const QString& sql, const std::vector<std::optional<QByteArray>>& params = {});
// Runs clean-up SQL whose failure cannot be reported (in a destructor, after
// a failure that is already on its way up); answers whether it succeeded.
bool execBestEffort(PGconn* conn, const char* sql) noexcept;

// `name` quoted as an SQL identifier for this connection; throws PostgresError.
QString quoteIdentifier(PGconn* conn, const QByteArray& name);

// A transaction that is rolled back unless commit() was reached, so partial
// writes never survive a failure. BEGIN and COMMIT throw on failure; the
// rollback in the destructor cannot throw and is best effort (the failure
// that led there is the one reported, and the server ends an open
// transaction with its session anyway).
class Transaction {
public:
    explicit Transaction(PGconn* conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    PGconn* conn_;
    bool done_ = false;
};

} // namespace korva::postgres
