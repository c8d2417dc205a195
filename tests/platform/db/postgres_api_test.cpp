// The checked libpq layer: a refused call throws with the server's text and
// SQLSTATE, a connection refused says only what the caller lets it show, and
// a transaction keeps nothing unless it really committed.
#include "database_engines.h"

#include "platform/postgres_api/postgres_api.h"

#include <gtest/gtest.h>

#include <functional>

namespace api = korva::postgres;

namespace {

api::ConnectionPtr testConnection() {
    return api::connect({{"dbname", korva::test::testServer().toUtf8()}}, [](const QString& text) { return text; });
}

QString scalar(PGconn* conn, const QString& sql) {
    const api::ResultPtr row = api::query(conn, sql);
    return QString::fromUtf8(PQgetvalue(row.get(), 0, 0));
}

TEST(PostgresApi, RefusedStatementsThrowWithTheServersTextAndState) {
    if (korva::test::testServer().isEmpty()) GTEST_SKIP() << korva::test::kNoServer;
    const api::ConnectionPtr conn = testConnection();
    PGconn* pq = conn.get();
    const struct {
        const char* what;
        std::function<void()> call;
        const char* state;
        const char* text; // the start of the message
    } cases[] = {
        {"fixed statement with a syntax error", [&] { api::exec(pq, QStringLiteral("SELEC 1")); }, "42601",
         "syntax error"},
        {"fixed statement on a missing table", [&] { api::exec(pq, QStringLiteral("DELETE FROM nowhere")); }, "42P01",
         "relation \"nowhere\" does not exist"},
        {"bound value the column type refuses", [&] { api::query(pq, QStringLiteral("SELECT $1::integer"), {"x"}); },
         "22P02", "invalid input syntax for type integer"},
        {"checked result with what was done",
         [&] { api::check(pq, api::ResultPtr(PQexec(pq, "SELECT 1/0")), QStringLiteral("Dividing")); }, "22012",
         "Dividing: division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const api::PostgresError& e) {
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.state));
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.text))) << e.message().toStdString();
            EXPECT_FALSE(e.serverMessage().isEmpty());
        }
    }
    EXPECT_EQ(scalar(pq, QStringLiteral("SELECT 'still usable'")), QStringLiteral("still usable"));
}

TEST(PostgresApi, ARefusedConnectionShowsOnlyWhatTheCallerLetsThrough) {
    // libpq echoes a badly encoded URI value, here the password.
    try {
        api::connect({{"dbname", "postgresql://maria:%zzSecret1@127.0.0.1:1/db"}},
                     [](QString text) { return text.replace(QStringLiteral("Secret1"), QStringLiteral("***")); });
        ADD_FAILURE() << "no exception";
    } catch (const api::PostgresError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot connect to the database server: ")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Secret1"))) << e.message().toStdString();
        EXPECT_TRUE(e.sqlState().isEmpty());
    }
}

TEST(PostgresApi, ATransactionKeepsNothingUnlessItCommitted) {
    if (korva::test::testServer().isEmpty()) GTEST_SKIP() << korva::test::kNoServer;
    const api::ConnectionPtr conn = testConnection();
    PGconn* pq = conn.get();
    api::exec(pq, QStringLiteral("CREATE TEMP TABLE t (v integer)"));
    const QString rows = QStringLiteral("SELECT count(*) FROM t");
    {
        api::Transaction left(pq);
        api::exec(pq, QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    EXPECT_EQ(scalar(pq, rows), QStringLiteral("0")) << "a transaction left without commit is rolled back";
    {
        api::Transaction failed(pq);
        api::exec(pq, QStringLiteral("INSERT INTO t VALUES (1)"));
        EXPECT_THROW(api::exec(pq, QStringLiteral("INSERT INTO t VALUES ('x')")), api::PostgresError);
        // The server answers COMMIT of the transaction it aborted with ROLLBACK.
        EXPECT_THROW(failed.commit(), api::PostgresError);
    }
    EXPECT_EQ(scalar(pq, rows), QStringLiteral("0"));
    {
        api::Transaction done(pq);
        api::exec(pq, QStringLiteral("INSERT INTO t VALUES (1)"));
        done.commit();
    }
    EXPECT_EQ(scalar(pq, rows), QStringLiteral("1"));
}

} // namespace
