// The checked SQLite layer: a refused call throws with SQLite's code and text,
// and the savepoint undoes what was not released.
#include "platform/sqlite_api/sqlite_api.h"

#include <gtest/gtest.h>

#include <functional>

namespace api = korva::sqlite;

namespace {

api::ConnectionPtr memoryDatabase() {
    api::ConnectionPtr db = api::openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    api::exec(db.get(), QStringLiteral("CREATE TABLE t (v)"));
    return db;
}

int rows(sqlite3* db) { return int(api::queryInteger(db, QStringLiteral("SELECT count(*) FROM t"))); }

TEST(SqliteApi, RefusedBindsAndStatementsThrowWithTheEnginesCode) {
    api::ConnectionPtr db = memoryDatabase();
    api::StatementPtr stmt = api::prepare(db.get(), QStringLiteral("INSERT INTO t VALUES (?1)"));
    const struct {
        const char* what;
        std::function<void()> call;
        int code;
    } cases[] = {
        {"bind beyond the placeholders", [&] { api::bindInt64(stmt.get(), 2, 1); }, SQLITE_RANGE},
        {"text bind beyond the placeholders", [&] { api::bindText(stmt.get(), 0, QStringLiteral("x")); }, SQLITE_RANGE},
        {"fixed statement on a missing table", [&] { api::exec(db.get(), QStringLiteral("DELETE FROM nowhere")); },
         SQLITE_ERROR},
        {"release of a savepoint never opened", [&] { api::exec(db.get(), QStringLiteral("RELEASE nothing")); },
         SQLITE_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const api::SqliteError& e) {
            EXPECT_EQ(e.code() & 0xff, c.code);
            EXPECT_FALSE(e.engineMessage().isEmpty());
            EXPECT_TRUE(e.message().contains(QStringLiteral("SQLite code")));
        }
    }
}

TEST(SqliteApi, SavepointUndoesUnlessReleasedAndNests) {
    api::ConnectionPtr db = memoryDatabase();
    {
        api::Savepoint outer(db.get(), "outer_sp");
        api::exec(db.get(), QStringLiteral("INSERT INTO t VALUES (1)"));
        {
            api::Savepoint inner(db.get(), "inner_sp");
            api::exec(db.get(), QStringLiteral("INSERT INTO t VALUES (2)"));
        }
        EXPECT_EQ(rows(db.get()), 1);
        outer.release();
    }
    EXPECT_EQ(rows(db.get()), 1);
    EXPECT_TRUE(sqlite3_get_autocommit(db.get())) << "a released savepoint leaves no transaction open";
    {
        api::Savepoint dropped(db.get(), "dropped_sp");
        api::exec(db.get(), QStringLiteral("INSERT INTO t VALUES (3)"));
    }
    EXPECT_EQ(rows(db.get()), 1);
    EXPECT_TRUE(sqlite3_get_autocommit(db.get()));
}

} // namespace
