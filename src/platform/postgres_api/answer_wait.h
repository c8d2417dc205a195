#pragma once

#include "postgres_api.h"

#include <chrono>
#include <optional>

// Waiting for the server's answer to a statement sent with libpq's
// asynchronous calls, with a limit the client keeps itself: a server that has
// stopped (a stopped backend, a host that vanished without closing the
// connection) never answers, and the server's own statement timer does not
// run while it is stopped.
namespace korva::postgres {

// How long the client waits: `answer` for the statement's result, then, once
// it has asked the server to cancel, `afterCancel` for the server to answer
// the cancel.
struct AnswerLimit {
    std::chrono::milliseconds answer;
    std::chrono::milliseconds afterCancel;
};

// The server did not answer within the limit, nor after the cancel: the
// connection can no longer be trusted and must be dropped.
class NoAnswer : public PostgresError {
public:
    explicit NoAnswer(std::chrono::milliseconds waited);
    std::chrono::milliseconds waited() const { return waited_; }

private:
    std::chrono::milliseconds waited_;
};

// Reads every result of the statement just sent on `conn` and gives what
// PQexec would: the first failure, else the last result. A failed send is
// given as a failed result with libpq's message. Without a limit, waits as
// long as the server takes. With one, past `answer` the server is asked to
// cancel the statement (from another thread, since libpq's cancel request
// waits for the server) and the result the cancel brings is given; when none
// comes within `afterCancel`, throws NoAnswer.
ResultPtr awaitAnswer(PGconn* conn, bool sent, const std::optional<AnswerLimit>& limit);

// Whether an idle connection is still there: reads what the server sent
// while nothing was asked (a session it ended says so, a closed socket reads
// as its end) without waiting. False when the connection is gone or going,
// with the server's or libpq's reason in `endReason`.
bool stillConnected(PGconn* conn, QString& endReason);

} // namespace korva::postgres
