#include "standby_replay.h"

#include "database_engines.h"

#include "schema/postgres/server_connection.h"

#include "platform/exception.h"

#include <QDeadlineTimer>

#include <chrono>
#include <thread>

namespace korva::test {

using namespace korva::schema::postgres;

namespace {

QByteArray firstValue(const ResultPtr& result) { return QByteArray(PQgetvalue(result.get(), 0, 0)); }

} // namespace

void awaitStandbyReplay() {
    using namespace std::chrono_literals;
    const QByteArray written = [] {
        ConnectionPtr primary = connectServer(testServer());
        // The test server commits without waiting for the commit's WAL to be
        // written (synchronous_commit off), so its write position may lie
        // before the last commits, and the standby gets only written WAL. A
        // transaction of this session's own that writes a WAL message and
        // waits for its commit to be written writes every record before it
        // too; the write position after it covers them.
        exec(primary.get(), QStringLiteral("SET synchronous_commit = local"));
        query(primary.get(), QStringLiteral("SELECT pg_logical_emit_message(true, 'korva_test', 'replay mark')"));
        return firstValue(query(primary.get(), QStringLiteral("SELECT pg_current_wal_lsn()::text")));
    }();
    ConnectionPtr standby = connectServer(testStandby());
    const QDeadlineTimer deadline(1min);
    for (;;) {
        const ResultPtr replayed = query(standby.get(),
                                         QStringLiteral("SELECT coalesce(pg_last_wal_replay_lsn()::text, 'none'), "
                                                        "coalesce(pg_last_wal_replay_lsn() >= $1::pg_lsn, false)"),
                                         {written});
        if (QByteArray(PQgetvalue(replayed.get(), 0, 1)) == "t") return;
        if (deadline.hasExpired())
            throw korva::Exception(
                QStringLiteral("The hot standby has not replayed the server's writes up to %1 within a minute: "
                               "it stands at %2")
                    .arg(QString::fromLatin1(written), QString::fromLatin1(firstValue(replayed))));
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace korva::test
