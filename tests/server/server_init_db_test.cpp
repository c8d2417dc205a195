// r201 init-db on the server as a login that owns its database: the login
// ends up able to enable KORVA_USER, or the command fails, says what failed
// and leaves nothing behind, so that it can be run again.
#include "database_engines.h"

#include "schema/postgres/server_connection.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korva::test {
namespace {

namespace pg = schema::postgres;

struct CommandRun {
    int exitCode;
    QString err;
};

CommandRun initDb(const QString& connectionString) {
    QProcess process;
    process.start(QStringLiteral(R201_PROGRAM), {QStringLiteral("init-db"), connectionString});
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// A login of its own (not a superuser) and an empty database it owns; both
// dropped at the end.
class OwnLogin {
public:
    explicit OwnLogin(const QString& attributes) {
        static int counter = 0;
        name_ = QStringLiteral("korva_init_%1_%2").arg(getpid()).arg(counter++);
        pg::ConnectionPtr admin = pg::connectServer(testServer());
        pg::execBestEffort(admin.get(),
                           QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData());
        pg::execBestEffort(admin.get(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(name_).toUtf8().constData());
        pg::exec(admin.get(), QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(name_, attributes));
        pg::exec(admin.get(), QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(name_));
        // The role is server-wide; other databases' set-ups may be making it too.
        pg::exec(admin.get(), QStringLiteral("DO $$ BEGIN CREATE ROLE korva_user NOLOGIN; "
                                             "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
    }
    ~OwnLogin() {
        // Best effort: the cluster is thrown away after the run.
        pg::ConnectionPtr admin = pg::connectServer(testServer());
        pg::execBestEffort(admin.get(),
                           QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData());
        pg::execBestEffort(admin.get(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(name_).toUtf8().constData());
    }
    OwnLogin(const OwnLogin&) = delete;
    OwnLogin& operator=(const OwnLogin&) = delete;

    const QString& name() const { return name_; }
    QString connectionString() const { return testServer() + QStringLiteral(" dbname=%1 user=%1").arg(name_); }
    // The first column of the first row, asked by the administrator on this database.
    QString asAdmin(const QString& sql) const {
        pg::ConnectionPtr admin = pg::connectServer(testServer() + QStringLiteral(" dbname=") + name_);
        const pg::ResultPtr row = pg::query(admin.get(), sql);
        return PQntuples(row.get()) > 0 ? QString::fromUtf8(PQgetvalue(row.get(), 0, 0)) : QString();
    }
    QString hasRole() const {
        return asAdmin(QStringLiteral("SELECT pg_has_role('%1', 'korva_user', 'MEMBER')").arg(name_));
    }
    QString hostSchemas() const {
        return asAdmin(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'korva%'"));
    }

private:
    QString name_;
};

TEST(ServerInitDb, TheLoginEndsWithTheRoleOrTheCommandFailsLeavingNothing) {
    if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
    const struct {
        const char* name;
        const char* attributes; // of the login
        bool givenBefore;       // an administrator gave the login the role before
        bool made;
    } cases[] = {
        {"a login that may create roles gives itself the role", "CREATEROLE", false, true},
        {"a login given the role before keeps it without granting", "NOCREATEROLE", true, true},
        {"a login that may not give itself the role", "NOCREATEROLE", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnLogin login(QString::fromLatin1(c.attributes));
        ASSERT_EQ(login.hasRole(), QStringLiteral("f"));
        if (c.givenBefore) {
            pg::ConnectionPtr admin = pg::connectServer(testServer());
            pg::exec(admin.get(), QStringLiteral("GRANT korva_user TO %1").arg(login.name()));
        }
        const CommandRun run = initDb(login.connectionString());
        if (c.made) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(login.hasRole(), QStringLiteral("t"));
            EXPECT_EQ(login.hostSchemas(), QStringLiteral("6"));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        const QString last = run.err.trimmed().split(u'\n').last();
        const QString expected =
            QStringLiteral("r201 init-db: Cannot give the role korva_user to the login %1: ").arg(login.name());
        EXPECT_TRUE(last.startsWith(expected)) << last.toStdString();
        EXPECT_GT(last.size(), expected.size()) << "the server's reason follows";
        EXPECT_EQ(login.hasRole(), QStringLiteral("f"));
        EXPECT_EQ(login.hostSchemas(), QStringLiteral("0")) << "nothing is left half made";

        // Once an administrator gives the role, the same command succeeds.
        pg::ConnectionPtr admin = pg::connectServer(testServer());
        pg::exec(admin.get(), QStringLiteral("GRANT korva_user TO %1").arg(login.name()));
        const CommandRun again = initDb(login.connectionString());
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(login.hostSchemas(), QStringLiteral("6"));
    }
}

} // namespace
} // namespace korva::test
