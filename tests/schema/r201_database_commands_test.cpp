// r201 init-db and demo-db as a user runs them: exit status, messages, and
// that a role password given by the environment works without being shown.
#include "host_fixture.h"

#include <QProcess>

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

// exitCode is -1 when the process did not exit normally.
struct CommandResult {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built tool, inheriting the test's environment unless `env` is given.
CommandResult r201(const QStringList& arguments,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(R201_PROGRAM), arguments);
    // A run past 60 seconds records a failure, but its output is still read and returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash reads as -1, never as a clean exit 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(R201DatabaseCommandsTest, InitDbRefusesMissingParentAndNonEmptyDirectory) {
    QTemporaryDir temp;
    const CommandResult missing = r201({QStringLiteral("init-db"), temp.filePath(QStringLiteral("no/such"))});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.err.toStdString(), ::testing::HasSubstr("does not exist"));

    const QString dir = temp.filePath(QStringLiteral("db"));
    // The first init-db fills the directory, so running it again on the same path must fail with
    // "not empty".
    EXPECT_EQ(r201({QStringLiteral("init-db"), dir}).exitCode, 0);
    const CommandResult again = r201({QStringLiteral("init-db"), dir});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_THAT(again.err.toStdString(), ::testing::HasSubstr("not empty"));

    // A missing directory argument and an unknown command both end with a non-zero status.
    EXPECT_NE(r201({QStringLiteral("init-db")}).exitCode, 0) << "no directory given";
    EXPECT_NE(r201({QStringLiteral("no-such-command")}).exitCode, 0);
}

TEST(R201DatabaseCommandsTest, RolePasswordFromTheEnvironmentWorksAndIsNeverPrinted) {
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("db"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password is given only through this variable, never as an argument.
    env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QStringLiteral("Ambiente#7"));
    const CommandResult run = r201({QStringLiteral("init-db"), dir}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Both streams together, so the password appears in neither one.
    EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("Ambiente#7")));

    HostConnection c(dir, QStringLiteral("ANA"));
    // errorOf gives an empty string when the statement succeeds, so the role accepts the password
    // set from the environment.
    EXPECT_EQ(c.errorOf(QStringLiteral("SELECT korva_set_role('KORVA_USER', 'Ambiente#7')")), QString());
}

TEST(R201DatabaseCommandsTest, DemoDbPrintsWhatItCreated) {
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("demo"));
    const CommandResult run =
        r201({QStringLiteral("demo-db"), dir, QStringLiteral("--boxes"), QStringLiteral("250"),
              QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--user"), QStringLiteral("maria")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // One or more spaces may separate the label from the count.
    EXPECT_THAT(run.out.toStdString(), ::testing::ContainsRegex("boxes +250"));
    HostConnection c(dir, QStringLiteral("MARIA"));
    // The demo user given as "maria" is linked to three companies, while the connection logs in as
    // "MARIA".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM korva.usuario_empresa WHERE usuario = 'maria'")).toInt(),
              3);

    // A non-numeric box count is refused.
    EXPECT_NE(r201({QStringLiteral("demo-db"), temp.filePath(QStringLiteral("x")), QStringLiteral("--boxes"),
                    QStringLiteral("many")})
                  .exitCode,
              0);
}

} // namespace
} // namespace korva::schema::test
