#include "host_database_fixture.h"

#include "platform/db/database_error.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korva;
using namespace korva::db;

namespace {

// A host connection opened in the default session, as a host program holds
// it, on the engine of the test's row.
class HostConnection : public ::testing::TestWithParam<test::DatabaseEngine> {
protected:
    void SetUp() override {
        StringList params;
        if (GetParam() == test::DatabaseEngine::Server) {
            if (test::testServer().isEmpty()) GTEST_SKIP() << test::kNoServer;
            server.emplace();
            params = server->params();
        } else {
            dir.emplace();
            params = dir->params();
        }
        handle = Engine::instance().defaultSession().openConnection(QStringLiteral("ORACLE"), params);
    }
    void TearDown() override {
        if (Engine::instance().defaultSession().owns(handle))
            Engine::instance().defaultSession().closeConnection(handle);
    }
    std::optional<test::HostDatabaseDir> dir;
    std::optional<test::ServerDatabase> server;
    HandleId handle = 0;
};
KORVA_ON_BOTH_ENGINES(HostConnection);

QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) { return e.message(); }
    return QStringLiteral("<no error>");
}

} // namespace

TEST_P(HostConnection, AdoptedHandleRunsQueriesAndIsReleasedWithoutClosing) {
    Database database(QStringLiteral("Data_Base"));
    int afterConnect = 0;
    database.onAfterConnect = [&](Database&) { ++afterConnect; };
    database.setHandle(handle);
    EXPECT_EQ(database.state(), Database::State::Adopted);

    Query q(QStringLiteral("data_base")); // aliases match without case
    q.setText(QStringLiteral("select 'X' from dual"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("X"));

    database.setHandle(0);
    EXPECT_FALSE(q.active()) << "releasing closes the datasets";
    EXPECT_EQ(database.state(), Database::State::NotConnected);
    EXPECT_TRUE(Engine::instance().defaultSession().owns(handle)) << "the host's connection stays open";
    EXPECT_EQ(afterConnect, 0) << "adoption is not a connect";
}

TEST_P(HostConnection, HandleOfAnotherSessionIsRefused) {
    Session& other = Engine::instance().findSession(QStringLiteral("Other"))
                         ? *Engine::instance().findSession(QStringLiteral("Other"))
                         : Engine::instance().createSession(QStringLiteral("Other"));
    Database database(QStringLiteral("OtherBase"), other);
    EXPECT_EQ(errorOf([&] { database.setHandle(handle); }),
              QStringLiteral("Database handle owned by a different session"));
    EXPECT_EQ(database.state(), Database::State::NotConnected);
}

TEST_P(HostConnection, UnknownOrClosedHandlesGiveAClearError) {
    Database database(QStringLiteral("Data_Base"));
    EXPECT_TRUE(
        errorOf([&] { database.setHandle(987654); }).startsWith(QStringLiteral("Invalid database handle 987654")));
    Engine::instance().defaultSession().closeConnection(handle);
    EXPECT_TRUE(errorOf([&] { database.setHandle(handle); }).startsWith(QStringLiteral("Invalid database handle")));
}

TEST_P(HostConnection, ParameterChangesAreRefusedWhileConnected) {
    Database database(QStringLiteral("Data_Base"));
    database.setHandle(handle);
    EXPECT_EQ(errorOf([&] { database.setParams(StringList::fromText(QStringLiteral("LANGUAGE=3"))); }),
              QStringLiteral("Cannot perform this operation on an open database"));
    database.setHandle(0);
    database.setParams(StringList::fromText(QStringLiteral("LANGUAGE=3")));
    EXPECT_EQ(database.params().value(QStringLiteral("language")), QStringLiteral("3"));
}

TEST(OwnConnection, AfterConnectRunsWhenTheDatabaseConnectsByItself) {
    test::HostDatabaseDir dir;
    Database database(QStringLiteral("Data_Base"));
    database.setParams(dir.params(QStringLiteral("maria")));
    QStringList seen;
    database.onAfterConnect = [&](Database& d) {
        Query q(d.databaseName());
        q.setText(QStringLiteral("select user from dual"));
        q.open();
        seen << q.field(0).asString();
    };
    Query q;
    q.setText(QStringLiteral("select 1 from dual"));
    q.open(); // connects on first use
    EXPECT_EQ(database.state(), Database::State::OwnConnection);
    EXPECT_EQ(seen, QStringList{QStringLiteral("maria")});
    const HandleId own = database.handle();
    database.close();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(Engine::instance().sessionOfHandle(own), nullptr) << "an own connection is closed";
}

TEST(OwnConnection, TwoDatabasesWithOneAliasInASessionAreRefused) {
    Database first(QStringLiteral("Twice"));
    EXPECT_THROW(Database(QStringLiteral("TWICE")), DatabaseError);
}
