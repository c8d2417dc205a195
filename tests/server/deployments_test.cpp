// What the standby and pooler rows of the database tests rely on: rows
// written on the server are on the standby once awaitStandbyReplay returns,
// and the pooler hands each transaction of one client to another backend,
// logged in as the client's own login, in a database made while the tests
// run.
#include "database_engines.h"
#include "server_database.h"
#include "standby_replay.h"

#include "schema/postgres/server_connection.h"

#include <gtest/gtest.h>

#include <set>

namespace korva::test {
namespace {

using namespace korva::schema::postgres;

QByteArray value(const ResultPtr& result, int column = 0) { return QByteArray(PQgetvalue(result.get(), 0, column)); }

// Writes one committed row at a time (the server commits without waiting for
// its WAL), so a wait that misses the last commits misses rows.
TEST(StandbyReplay, EveryRowCommittedOnTheServerIsOnTheStandbyAfterTheWait) {
    if (!configured(DatabaseEngine::Standby)) GTEST_SKIP() << notConfigured(DatabaseEngine::Standby);
    const ServerDatabase database;
    const ConnectionPtr server = connectServer(database.connectionString());
    exec(server.get(), QStringLiteral("CREATE TABLE marcas (n integer)"));
    for (int round = 1; round <= 20; ++round) {
        for (int i = 0; i < 10; ++i) exec(server.get(), QStringLiteral("INSERT INTO marcas VALUES (1)"));
        awaitStandbyReplay();
        const ConnectionPtr standby = connectServer(testStandby() + QStringLiteral(" dbname=") + database.name());
        ASSERT_EQ(value(query(standby.get(), QStringLiteral("SELECT count(*) FROM marcas"))).toInt(), round * 10)
            << "round " << round;
    }
}

TEST(StandbyReplay, TheStandbyRefusesWrites) {
    if (!configured(DatabaseEngine::Standby)) GTEST_SKIP() << notConfigured(DatabaseEngine::Standby);
    const ConnectionPtr standby = connectServer(testStandby());
    try {
        exec(standby.get(), QStringLiteral("CREATE TEMP TABLE t (n integer)"));
        ADD_FAILURE() << "the standby wrote";
    } catch (const korva::postgres::PostgresError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("25006")) << e.message().toStdString(); // read-only transaction
    }
}

TEST(Pooler, OneClientsTransactionsRunOnOtherBackendsAsItsOwnLogin) {
    if (!configured(DatabaseEngine::Pooler)) GTEST_SKIP() << notConfigured(DatabaseEngine::Pooler);
    const ServerDatabase database;
    const ConnectionPtr client =
        connectServer(database.connectionString(QStringLiteral("ana"), DatabaseEngine::Pooler));
    std::set<QByteArray> backends;
    for (int i = 0; i < 4; ++i) {
        const ResultPtr row =
            query(client.get(), QStringLiteral("SELECT pg_backend_pid(), session_user, current_database()"));
        backends.insert(value(row));
        EXPECT_EQ(value(row, 1), "ana");
        EXPECT_EQ(QString::fromUtf8(value(row, 2)), database.name());
    }
    EXPECT_EQ(backends.size(), 4u);
    // Inside one transaction the backend stays.
    exec(client.get(), QStringLiteral("BEGIN"));
    const QByteArray first = value(query(client.get(), QStringLiteral("SELECT pg_backend_pid()")));
    EXPECT_EQ(value(query(client.get(), QStringLiteral("SELECT pg_backend_pid()"))), first);
    exec(client.get(), QStringLiteral("COMMIT"));
}

} // namespace
} // namespace korva::test
