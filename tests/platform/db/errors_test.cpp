/*
 * Checks what a caller sees when a database operation fails: the DatabaseError's message, kind,
 * engine code, failing statement and whether the connection can still be used. errorOf runs a
 * callable and returns the DatabaseError it throws. The parameterised suite repeats its checks on
 * both engines, while the embedded-only tests open SQLite connections through the default session
 * on a temporary host directory. Lock tests hold a write lock from one connection inside a
 * savepoint, let a second connection wait under BUSY TIMEOUT or STATEMENT TIMEOUT, then roll back
 * and close both connections.
 */
#include "damaged_pages.h"
#include "host_database_fixture.h"

#include "platform/db/database_error.h"
#include "platform/sqlite_api/sqlite_api.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

namespace {

// Exceptions of other types pass through. When f throws nothing, a failure is recorded and an
// error with an empty message is returned, so the caller's expectations fail rather than crash.
DatabaseError errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DatabaseError& e) { return e; }
    ADD_FAILURE() << "no error raised";
    return DatabaseError(QString());
}

// A one-entry parameter list naming the directory in PATH.
StringList paramsFor(const QString& path) { return StringList::fromText(QStringLiteral("PATH=") + path); }

// What a caller sees of a failing statement, on both engines (a lock wait on
// the server is in the server suite).
using DatabaseErrors = test::BothEnginesTest;
KORVA_ON_BOTH_ENGINES(DatabaseErrors);

} // namespace

TEST(EmbeddedDatabaseErrors, MissingDirectoryAndForeignFilesAreNamed) {
    Session& s = Engine::instance().defaultSession();
    const DatabaseError missing =
        errorOf([&] { s.openConnection(QStringLiteral("SQLITE"), paramsFor(QStringLiteral("/no/such/dir"))); });
    EXPECT_EQ(missing.message(), QStringLiteral("The database directory '/no/such/dir' does not exist"));
    EXPECT_EQ(missing.kind(), DatabaseError::Kind::CannotConnect);

    test::HostDatabaseDir dir;
    // 4096 'x' bytes under a schema file's name, so SQLite finds a file that is not a database.
    // The message must name korva_ven.
    QFile junk(dir.path() + QStringLiteral("/korva_ven.sqlite"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const DatabaseError notDb = errorOf([&] { s.openConnection(QStringLiteral("SQLITE"), dir.params()); });
    EXPECT_TRUE(notDb.message().contains(QStringLiteral("korva_ven"))) << notDb.message().toStdString();
    EXPECT_TRUE(notDb.message().contains(QStringLiteral("not a database"))) << notDb.message().toStdString();
    // SQLite cannot tell a foreign file from a damaged one; its own code stays with the error.
    EXPECT_EQ(notDb.kind(), DatabaseError::Kind::DamagedFile);
    EXPECT_EQ(notDb.details().engineCode, SQLITE_NOTADB);
}

// A statement the engine rejects leaves the connection usable, and the statement text travels with
// the error into its details and technical text.
TEST_P(DatabaseErrors, SyntaxErrorCarriesTheEngineTextAndTheStatement) {
    Query q;
    q.setText(QStringLiteral("selec 1 from dual"));
    const DatabaseError e = errorOf([&] { q.open(); });
    EXPECT_TRUE(e.message().contains(QStringLiteral("syntax error"))) << e.message().toStdString();
    EXPECT_EQ(e.kind(), DatabaseError::Kind::Other);
    EXPECT_EQ(e.details().statement, QStringLiteral("selec 1 from dual"));
    EXPECT_TRUE(e.details().connectionUsable);
    EXPECT_TRUE(e.technicalText().contains(QStringLiteral("selec 1 from dual")));
}

TEST_P(DatabaseErrors, ParameterWithoutValueIsNamed) {
    Query q;
    q.setText(QStringLiteral("select 1 from dual where :Empresa = 1"));
    EXPECT_EQ(errorOf([&] { q.open(); }).message(), QStringLiteral("No value for parameter 'Empresa'"));
}

// The first insert succeeds and the second fails on the text bound to n_value. A count of 0
// afterwards shows the failed block undid the first insert too. The expected text differs by
// engine.
TEST_P(DatabaseErrors, WrongKindForAColumnFailsAndAFailedBlockLeavesNothingBehind) {
    Query q;
    q.setText(QStringLiteral("begin insert into korva.korva_session (name) values ('first'); "
                             "insert into korva.korva_session (name, n_value) values ('x', :v); end;"));
    q.paramByName(QStringLiteral("v")).setAsString(QStringLiteral("not a number"));
    const DatabaseError e = errorOf([&] { q.execSQL(); });
    const QString expected = onServer() ? QStringLiteral("invalid input syntax for type double precision")
                                        : QStringLiteral("cannot store TEXT value in REAL column");
    EXPECT_TRUE(e.message().contains(expected)) << e.message().toStdString();
    EXPECT_TRUE(e.details().connectionUsable);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from korva.korva_session")), QStringLiteral("0"));
}

TEST(EmbeddedDatabaseErrors, BusyDatabaseFailsAfterABoundedWait) {
    test::HostDatabaseDir dir;
    Session& s = Engine::instance().defaultSession();
    StringList slow = dir.params();
    slow.append(QStringLiteral("BUSY TIMEOUT=100"));
    // The holder opens with the default parameters, and only the waiter gets the 100 ms busy
    // timeout, which the message shows as 0.1 s.
    const HandleId holder = s.openConnection(QStringLiteral("SQLITE"), dir.params());
    const HandleId waiter = s.openConnection(QStringLiteral("SQLITE"), slow);
    // The savepoint opens a transaction, so the holder's insert keeps the write lock on
    // korva.sqlite until ROLLBACK TO.
    s.connection(holder)->execute(QStringLiteral("SAVEPOINT hold"), [](const QString&) { return nullptr; });
    s.connection(holder)->execute(QStringLiteral("insert into korva.usuario_empresa values ('lock', 1)"),
                                  [](const QString&) { return nullptr; });
    const DatabaseError e = errorOf([&] {
        s.connection(waiter)->execute(QStringLiteral("insert into korva.usuario_empresa values ('wait', 1)"),
                                      [](const QString&) { return nullptr; });
    });
    // The file the other connection holds is named, with the wait.
    EXPECT_EQ(e.message(), QStringLiteral("The database file '%1' is locked by another program; waited 0.1 s for it to "
                                          "be released (database is locked)")
                               .arg(QDir(dir.path()).filePath(QStringLiteral("korva.sqlite"))));
    EXPECT_EQ(e.kind(), DatabaseError::Kind::LockTimeout);
    // The low byte of an extended SQLite result code is its primary code, so any SQLITE_BUSY
    // variant matches.
    EXPECT_EQ(e.details().engineCode & 0xff, SQLITE_BUSY);
    s.connection(holder)->execute(QStringLiteral("ROLLBACK TO hold"), [](const QString&) { return nullptr; });
    s.closeConnection(holder);
    s.closeConnection(waiter);
}

// A statement timeout bounds a lock wait that the lock timeout would let go on:
// the statement fails as cut off by its timeout, and the connection goes on.
TEST(EmbeddedDatabaseErrors, AStatementTimeoutCutsALockWaitShort) {
    test::HostDatabaseDir dir;
    Session& s = Engine::instance().defaultSession();
    StringList bounded = dir.params();
    // The 60 s busy timeout would let the wait go on, so the 200 ms statement timeout, shown as
    // 0.2 s, is what ends it.
    bounded.append(QStringLiteral("BUSY TIMEOUT=60000"));
    bounded.append(QStringLiteral("STATEMENT TIMEOUT=200"));
    const auto none = [](const QString&) { return nullptr; };
    const HandleId holder = s.openConnection(QStringLiteral("SQLITE"), dir.params());
    const HandleId waiter = s.openConnection(QStringLiteral("SQLITE"), bounded);
    s.connection(holder)->execute(QStringLiteral("SAVEPOINT hold"), none);
    s.connection(holder)->execute(QStringLiteral("insert into korva.usuario_empresa values ('lock', 1)"), none);
    const DatabaseError e = errorOf([&] {
        s.connection(waiter)->execute(QStringLiteral("insert into korva.usuario_empresa values ('wait', 1)"), none);
    });
    EXPECT_EQ(e.message(),
              QStringLiteral("The statement was cancelled: it ran longer than the statement timeout allows (0.2 s)"));
    EXPECT_EQ(e.kind(), DatabaseError::Kind::StatementTimeout);
    EXPECT_TRUE(e.details().connectionUsable);
    s.connection(holder)->execute(QStringLiteral("ROLLBACK TO hold"), none);
    // ROLLBACK TO keeps the savepoint's transaction open; RELEASE ends it and frees the lock, so
    // the waiter's retry can write.
    s.connection(holder)->execute(QStringLiteral("RELEASE hold"), none);
    // The retry affects 1 row on the same waiter connection, showing the timeout left the
    // connection working.
    EXPECT_EQ(
        s.connection(waiter)->execute(QStringLiteral("insert into korva.usuario_empresa values ('wait', 1)"), none), 1);
    s.closeConnection(holder);
    s.closeConnection(waiter);
}

// A locked or damaged file says so by its kind wherever it is met: while the
// connection opens its files, or when a statement reads a damaged page. The
// error keeps SQLite's own code.
TEST(EmbeddedDatabaseErrors, LockedAndDamagedFilesSayTheirKindWhereverTheyAreMet) {
    const auto none = [](const QString&) { return nullptr; };
    Session& s = Engine::instance().defaultSession();
    // whileOpening says the error comes from openConnection itself, in which case handle stays 0
    // because the assignment never happens. code is compared with the low byte of the engine code.
    const struct {
        const char* where;
        // Spoils korva_ven.sqlite of `dir`; what it gives back is held until the case ends.
        std::function<korva::sqlite::ConnectionPtr(const QString& file)> spoil;
        bool whileOpening;
        DatabaseError::Kind kind;
        int code;
        bool usable;
    } cases[] = {
        {"locked by another connection before opening",
         [](const QString& file) {
             // A raw connection outside the session takes an exclusive lock. It is returned so
             // `held` keeps the lock until this case's loop pass ends.
             korva::sqlite::ConnectionPtr holder = korva::sqlite::openConnection(file, SQLITE_OPEN_READWRITE);
             korva::sqlite::exec(holder.get(), QStringLiteral("BEGIN EXCLUSIVE"));
             return holder;
         },
         true, DatabaseError::Kind::LockTimeout, SQLITE_BUSY, false},
        {"damaged page read by a statement",
         [](const QString& file) {
             test::damagePages(file);
             // Damaged pages need nothing held, so a null pointer is returned.
             return korva::sqlite::ConnectionPtr();
         },
         false, DatabaseError::Kind::DamagedFile, SQLITE_CORRUPT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        test::HostDatabaseDir dir;
        StringList params = dir.params();
        // Bounds the wait in the locked case to 100 ms.
        params.append(QStringLiteral("BUSY TIMEOUT=100"));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("korva_ven.sqlite"));
        const korva::sqlite::ConnectionPtr held = c.spoil(file);
        HandleId handle = 0;
        const DatabaseError e = errorOf([&] {
            handle = s.openConnection(QStringLiteral("SQLITE"), params);
            s.connection(handle)->execute(QStringLiteral("select count(*) from korva_ven.produto"), none);
        });
        EXPECT_EQ(handle == 0, c.whileOpening);
        EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        EXPECT_EQ(e.details().engineCode & 0xff, c.code);
        EXPECT_EQ(e.details().connectionUsable, c.usable);
        // Only a connection that opened is closed. The opening failure leaves handle at 0.
        if (handle != 0) s.closeConnection(handle);
    }
}
