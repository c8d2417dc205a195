// The engine on its own: a plain database opened with an empty profile,
// without the host's schema files, routines or catalogue.
#include "database_engines.h"

#include "platform/db/database_error.h"
#include "platform/db/engine.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/row_buffer.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace korva;
using namespace korva::db;

namespace {

QString plainFile(const QTemporaryDir& dir) {
    QString path = dir.filePath(QStringLiteral("plain.db"));
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE item (id INTEGER, nome TEXT);"
                           "INSERT INTO item VALUES (1, 'um'), (2, 'dois'), (3, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    return path;
}

StringList pathParams(const QString& path) { return StringList::fromText(QStringLiteral("PATH=") + path); }

const auto noParams = [](const QString&) -> const Variant* { return nullptr; };

// The one row of a query as texts.
QStringList onlyRow(Connection& connection, const QString& text) {
    auto cursor = connection.openCursor(text, noParams);
    RowBuffer rows(cursor->columnCount());
    while (cursor->fetch(rows)) {}
    EXPECT_EQ(rows.rows(), 1u) << text.toStdString();
    QStringList row;
    for (int c = 0; rows.rows() > 0 && c < rows.columns(); ++c) row << rows.text(rows.cell(0, c));
    return row;
}

// The engine's server clock for one scope.
class ScopedServerClock {
public:
    explicit ScopedServerClock(DateTime now) {
        Engine::instance().setServerClock([now] { return now; });
    }
    ~ScopedServerClock() { Engine::instance().setServerClock(nullptr); }
};

// A database clock reading: whole seconds, and near this machine's clock
// (the server may keep another time zone).
void expectNearNow(const QString& sysdate) {
    ASSERT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)")).match(sysdate).hasMatch())
        << sysdate.toStdString();
    const QDateTime read = QDateTime::fromString(sysdate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_LE(qAbs(read.secsTo(QDateTime::currentDateTime())), 26 * 3600) << sysdate.toStdString();
}

// USER and SYSDATE are the engine's own: a plain database with an empty
// profile answers them on both engines.
class PlainDatabaseOnEachEngine : public ::testing::TestWithParam<test::DatabaseEngine> {};
KORVA_ON_BOTH_ENGINES(PlainDatabaseOnEachEngine);

TEST(PlainDatabase, AnEmptyProfileOpensOneOrdinaryFile) {
    QTemporaryDir dir;
    SqliteDriver plain;
    std::shared_ptr<Connection> connection = plain.connect(pathParams(plainFile(dir)));

    // Oracle text still translates (nvl, bound parameters); the rows are the file's own.
    const Variant two = Variant::fromInteger(2);
    auto cursor =
        connection->openCursor(QStringLiteral("select nvl(nome, '-') from item where id >= :minimo order by id"),
                               [&](const QString& name) { return name == QLatin1String("minimo") ? &two : nullptr; });
    RowBuffer rows(cursor->columnCount());
    while (cursor->fetch(rows)) {}
    ASSERT_EQ(rows.rows(), 2u);
    EXPECT_EQ(rows.text(rows.cell(0, 0)), QStringLiteral("dois"));
    EXPECT_EQ(rows.text(rows.cell(1, 0)), QStringLiteral("-"));

    // Nothing of the host is there: no schema files, no host routines.
    EXPECT_THROW(connection->openCursor(QStringLiteral("select codigo_empresa from korva_fis.empresa"), noParams),
                 DatabaseError);
    EXPECT_THROW(connection->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"), noParams),
                 DatabaseError);
}

TEST(PlainDatabase, AMissingOrForeignFileIsRefused) {
    QTemporaryDir dir;
    SqliteDriver plain;
    try {
        plain.connect(pathParams(dir.filePath(QStringLiteral("absent.db"))));
        ADD_FAILURE() << "a missing file was created";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))));

    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(plain.connect(pathParams(junk.fileName())), DatabaseError);
}

TEST_P(PlainDatabaseOnEachEngine, AnswersUserAndSysdate) {
    const QString userAndSysdate = QStringLiteral("select user, sysdate from dual");
    if (GetParam() == test::DatabaseEngine::Embedded) {
        QTemporaryDir dir;
        SqliteDriver plain;
        StringList params = pathParams(plainFile(dir));
        params.append(QStringLiteral("USER NAME=ana"));
        std::shared_ptr<Connection> connection = plain.connect(params);
        {
            // The engine's server clock, to the second.
            const ScopedServerClock clock(DateTime::fromParts(2024, 9, 5, 14, 30, 15, 600));
            EXPECT_EQ(onlyRow(*connection, userAndSysdate),
                      (QStringList{QStringLiteral("ana"), QStringLiteral("2024-09-05 14:30:15")}));
        }
        expectNearNow(onlyRow(*connection, userAndSysdate).value(1)); // no clock set: the system's
    } else {
        if (test::testServer().isEmpty()) GTEST_SKIP() << test::kNoServer;
        PostgresDriver plain; // the login's own database, without the host's schemas
        std::shared_ptr<Connection> connection =
            plain.connect(StringList::fromText(QStringLiteral("SERVER NAME=") + test::testServer()));
        const QStringList row = onlyRow(*connection, userAndSysdate);
        ASSERT_EQ(row.size(), 2);
        EXPECT_EQ(row[0], connection->userName().toUpper());
        expectNearNow(row[1]);
    }
}

} // namespace
