#include "answer_wait.h"

#include <QScopeGuard>

#include <poll.h>

#include <cerrno>
#include <memory>
#include <thread>

namespace korva::postgres {

namespace {

using Clock = std::chrono::steady_clock;

// Owns a cancel request's data; frees it once.
struct CancelFreer {
    void operator()(PGcancel* cancel) const noexcept { PQfreeCancel(cancel); }
};
using CancelPtr = std::unique_ptr<PGcancel, CancelFreer>;

// Asks the server to cancel what `conn` runs. libpq's request opens a
// connection of its own and waits for the server to close it, which a stopped
// server never does: it runs on a detached thread that owns its request, so
// the caller only waits as long as it chooses to.
void requestCancel(PGconn* conn) {
    CancelPtr cancel(PQgetCancel(conn));
    if (!cancel) return;
    std::thread([request = std::move(cancel)] {
        char reason[256];
        PQcancel(request.get(), reason, sizeof reason); // the answer, or its absence, is what the caller waits for
    }).detach();
}

// Waits until the socket has something to read or `until` passes; false on timeout.
bool readable(PGconn* conn, std::optional<Clock::time_point> until) {
    pollfd socket{PQsocket(conn), POLLIN, 0};
    for (;;) {
        int timeout = -1;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(std::min<long long>(left, 60'000)) : 0;
        }
        const int ready = poll(&socket, 1, timeout);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true; // let libpq find and report the socket's fault
        if (ready == 0 && until && Clock::now() >= *until) return false;
    }
}

} // namespace

NoAnswer::NoAnswer(std::chrono::milliseconds waited)
    : PostgresError(QStringLiteral("The database server did not answer within %1 seconds, not even a request to "
                                   "cancel the statement; the connection was closed")
                        .arg(static_cast<double>(waited.count()) / 1000.0),
                    QStringLiteral("no answer from the server")),
      waited_(waited) {}

ResultPtr awaitAnswer(PGconn* conn, bool sent, const std::optional<AnswerLimit>& limit) {
    if (!sent) return ResultPtr(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> until;
    if (limit) until = start + limit->answer;
    bool cancelled = false;
    ResultPtr kept;
    for (;;) {
        while (PQisBusy(conn) == 0) {
            ResultPtr next(PQgetResult(conn));
            if (!next) return kept ? std::move(kept) : ResultPtr(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
            if (!kept || succeeded(kept.get())) kept = std::move(next);
        }
        if (!readable(conn, until)) {
            if (cancelled) throw NoAnswer(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
            requestCancel(conn);
            cancelled = true;
            until = Clock::now() + limit->afterCancel;
            continue;
        }
        // A connection that broke makes the next result a failure with libpq's reason.
        if (PQconsumeInput(conn) == 0) {
            while (ResultPtr next{PQgetResult(conn)})
                if (!kept || succeeded(kept.get())) kept = std::move(next);
            return kept ? std::move(kept) : ResultPtr(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
        }
    }
}

bool stillConnected(PGconn* conn, QString& endReason) {
    if (PQstatus(conn) != CONNECTION_OK) {
        endReason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return false;
    }
    // Something that arrived unasked is a notice or the end of the session:
    // the server says why it ends one (a FATAL message, which libpq hands to
    // the notice receiver), then closes the socket. The message can be read
    // before the socket's end arrives, so the message alone means gone.
    struct Heard {
        QString fatal;
    } heard;
    const auto listen = [](void* arg, const PGresult* notice) {
        const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (!severity || (qstrcmp(severity, "FATAL") != 0 && qstrcmp(severity, "PANIC") != 0)) return;
        const char* primary = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
        static_cast<Heard*>(arg)->fatal = QString::fromUtf8(primary ? primary : severity);
    };
    // The receiver the connection had is libpq's own, which passes notices to
    // the (silent) notice processor and takes no argument: it is put back
    // however the reading ends.
    const PQnoticeReceiver previous = PQsetNoticeReceiver(conn, listen, &heard);
    const auto restore = qScopeGuard([&] { PQsetNoticeReceiver(conn, previous, nullptr); });
    for (int reads = 0; reads < 16; ++reads) {
        pollfd socket{PQsocket(conn), POLLIN, 0};
        if (poll(&socket, 1, 0) <= 0) break;
        if (PQconsumeInput(conn) == 0) break;
    }
    if (PQstatus(conn) != CONNECTION_OK || !heard.fatal.isEmpty()) {
        endReason = heard.fatal.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : heard.fatal;
        return false;
    }
    return true;
}

} // namespace korva::postgres
