// The batch tool on the server, as a libpq user expects it: the login of the
// connection string is the user it speaks of, the server options of the
// string or of PGOPTIONS stay in force beside the tool's own, and a statement
// cut off by a timeout is reported as such; through the server's hot standby
// and through the pooler it writes the report it writes on the server itself.
#include "server_fixture.h"
#include "standby_replay.h"

#include "schema/postgres/server_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace korva;
using namespace korva::test;

namespace {

using ServerBatch = ServerTest;

// The data set on the server (Data_Base straight on it); the tool reaches it
// as the row says.
class ServerBatchDeployment : public ServerTest, public ::testing::WithParamInterface<DatabaseEngine> {
protected:
    void SetUp() override {
        if (!configured(GetParam())) GTEST_SKIP() << notConfigured(GetParam());
        ServerTest::SetUp();
    }
};

struct BatchRun {
    int exitCode = -1;
    QString errors;
};

BatchRun r201(const QStringList& arguments, const QString& pgOptions = QString()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGOPTIONS"));
    if (!pgOptions.isEmpty()) env.insert(QStringLiteral("PGOPTIONS"), pgOptions);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(R201_PROGRAM), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(ServerBatch, TheLoginTheOptionsAndTheTimeoutsAreTheCallers) {
    struct Case {
        const char* name;
        QString login;     // the connection string's login
        QStringList extra; // more arguments
        QString options;   // options= of the connection string
        QString pgOptions; // PGOPTIONS
        bool lockTable;    // another session holds a table the report reads
        int exitCode;
        QString message; // the start of standard error's last line; none for a report written
    };
    const QString lenta =
        QStringLiteral("The statement was cancelled: it ran longer than the statement timeout allows");
    const std::vector<Case> cases = {
        {"the login is the user",
         QStringLiteral("ana"),
         {QStringLiteral("--company"), QStringLiteral("7")},
         {},
         {},
         false,
         1,
         QStringLiteral("r201 report: Company 7 is not available to user 'ana'")},
        {"a company code prints whole",
         QStringLiteral("ana"),
         {QStringLiteral("--company"), QStringLiteral("2147483647")},
         {},
         {},
         false,
         1,
         QStringLiteral("r201 report: Company 2147483647 is not available to user 'ana'")},
        {"options= of the string stay",
         QStringLiteral("tester"),
         {},
         QStringLiteral("-c statement_timeout=1000"),
         {},
         true,
         1,
         QStringLiteral("r201 report: ") + lenta},
        {"PGOPTIONS stays",
         QStringLiteral("tester"),
         {},
         {},
         QStringLiteral("-c statement_timeout=1000"),
         true,
         1,
         QStringLiteral("r201 report: ") + lenta},
        {"--statement-timeout",
         QStringLiteral("tester"),
         {QStringLiteral("--statement-timeout"), QStringLiteral("1")},
         {},
         {},
         true,
         1,
         QStringLiteral("r201 report: ") + lenta},
        {"the tool's own timeout wins",
         QStringLiteral("tester"),
         {QStringLiteral("--statement-timeout"), QStringLiteral("1")},
         QStringLiteral("-c statement_timeout=0"),
         {},
         true,
         1,
         QStringLiteral("r201 report: ") + lenta},
        {"options that change nothing",
         QStringLiteral("tester"),
         {},
         QStringLiteral("-c work_mem=8MB"),
         {},
         false,
         0,
         {}},
    };
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    const QTemporaryDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString connection = db->server().connectionString(c.login);
        if (!c.options.isEmpty()) connection += QStringLiteral(" options='%1'").arg(c.options);
        auto holder = schema::postgres::connectServer(db->server().connectionString());
        if (c.lockTable)
            schema::postgres::exec(holder.get(),
                                   QStringLiteral("BEGIN; LOCK TABLE korva_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE"));
        QStringList arguments{QStringLiteral("--db"),           connection,
                              QStringLiteral("--from"),         QStringLiteral("2024-06-01"),
                              QStringLiteral("--to"),           QStringLiteral("2024-06-30"),
                              QStringLiteral("--base-date"),    QStringLiteral("2024-06-15"),
                              QStringLiteral("--lock-timeout"), QStringLiteral("60"),
                              QStringLiteral("--format"),       QStringLiteral("csv"),
                              QStringLiteral("--output"),       out.filePath(QStringLiteral("r201.csv"))};
        if (!c.extra.contains(QStringLiteral("--company")))
            arguments << QStringLiteral("--company") << QStringLiteral("1");
        const BatchRun run = r201(arguments + c.extra, c.pgOptions);
        holder.reset();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(run.errors, QString());
            continue;
        }
        const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(c.message)) << run.errors.toStdString();
    }
}

// The report with product and SIF lists, on the server itself and as the
// row reaches it, byte for byte.
TEST_P(ServerBatchDeployment, TheReportIsTheOneTheServerItselfGives) {
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    const QTemporaryDir out;
    const auto report = [&](DatabaseEngine through) {
        const QString output = out.filePath(QString::fromStdString(engineName({through, 0})) + QStringLiteral(".csv"));
        const BatchRun run =
            r201({QStringLiteral("--db"), db->server().connectionString(QStringLiteral("tester"), through),
                  QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                  QStringLiteral("2024-06-01"), QStringLiteral("--to"), QStringLiteral("2024-06-30"),
                  QStringLiteral("--base-date"), QStringLiteral("2024-06-15"), QStringLiteral("--products"),
                  QStringLiteral("1001,1003"), QStringLiteral("--sif"), QStringLiteral("1234"),
                  QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--output"), output});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray onTheServer = report(DatabaseEngine::Server);
    // A header line and the four rows of products 1001 and 1003 from the two orders with SIF 1234.
    ASSERT_EQ(onTheServer.count('\n'), 5) << onTheServer.toStdString();
    if (GetParam() == DatabaseEngine::Standby) awaitStandbyReplay();
    EXPECT_EQ(report(GetParam()), onTheServer);
}

// A lock held on the server, met through the pooler: the lock timeout travels
// inside the report's transaction, so the run ends with the lock message, and
// a statement timeout cuts a long wait as on the server itself.
TEST_P(ServerBatchDeployment, TimeoutsHoldAsOnTheServerItself) {
    if (GetParam() != DatabaseEngine::Pooler) GTEST_SKIP() << "a standby takes no lock the primary holds";
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    auto holder = schema::postgres::connectServer(db->server().connectionString());
    schema::postgres::exec(holder.get(),
                           QStringLiteral("BEGIN; LOCK TABLE korva_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE"));
    const QTemporaryDir out;
    const QStringList report{
        QStringLiteral("--db"),        db->server().connectionString(QStringLiteral("tester"), GetParam()),
        QStringLiteral("--company"),   QStringLiteral("1"),
        QStringLiteral("--from"),      QStringLiteral("2024-06-01"),
        QStringLiteral("--to"),        QStringLiteral("2024-06-30"),
        QStringLiteral("--base-date"), QStringLiteral("2024-06-15"),
        QStringLiteral("--format"),    QStringLiteral("csv"),
        QStringLiteral("--output"),    out.filePath(QStringLiteral("r.csv"))};
    const struct {
        QStringList timeouts;
        QString message;
    } cases[] = {
        {{QStringLiteral("--lock-timeout"), QStringLiteral("1")}, QStringLiteral("r201 report: The database is busy")},
        {{QStringLiteral("--lock-timeout"), QStringLiteral("60"), QStringLiteral("--statement-timeout"),
          QStringLiteral("1")},
         QStringLiteral("r201 report: The statement was cancelled")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const BatchRun run = r201(report + c.timeouts);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.trimmed().split(u'\n').last().startsWith(c.message)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("r.csv"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Deployments, ServerBatchDeployment,
                         ::testing::Values(DatabaseEngine::Standby, DatabaseEngine::Pooler), engineName);

} // namespace
