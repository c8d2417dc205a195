// A server session lost in the middle of a run: the backend ended while a
// filter list is written or while the balance query runs, and the server
// restarted. Every such run fails with the loss, never with a report that
// lacks rows, and the next run connects again.
#include "server_fixture.h"

#include "platform/db/database_error.h"
#include "platform/db/run_scope.h"
#include "schema/postgres/server_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/stat.h>

using namespace korva;
using namespace korva::test;
using korva::schema::postgres::connectServer;
using korva::schema::postgres::exec;
using korva::schema::postgres::query;

namespace {

using ServerFaults = ServerTest;

const QString kLost = QStringLiteral("The connection to the database server was lost");

// The statement that works out a filter list's value, as pg_stat_activity shows it.
constexpr const char* kListValue = "query LIKE 'SELECT CAST((%) AS integer), CAST(korva.texto_numero%'";

class AvisosGuardados final : public AvisosSaldoProduzir {
public:
    void avisa(TipoAviso, const QString& texto) override { textos << texto; }
    QStringList textos;
};

QString scalar(const QString& sql) {
    db::Query q;
    q.setText(sql);
    q.open();
    return q.field(0).asString();
}

// The one statement of the korva backends of `database` matching `where`:
// its process id once seen, 0 when none was seen within 60 seconds.
int waitForBackend(PGconn* admin, const QString& database, const QString& where) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const auto found = query(admin,
                                 QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = "
                                                "'korva' AND datname = $1 AND (%1) LIMIT 1")
                                     .arg(where),
                                 {database.toUtf8()});
        if (PQntuples(found.get()) > 0) return QByteArray(PQgetvalue(found.get(), 0, 0)).toInt();
        QThread::msleep(10);
    }
    return 0;
}

// "1001,1,1,...": a list long enough (tens of thousands of entries, one
// statement each) that the run is surely still writing it when it is hit.
QString longList(const QString& first) {
    QStringList entries{first};
    for (int i = 0; i < 40000; ++i) entries << QStringLiteral("1");
    return entries.join(u',');
}

struct BatchRun {
    int exitCode = -1;
    QString errors;
};

BatchRun finish(QProcess& r201) {
    if (!r201.waitForFinished(120000)) {
        r201.kill();
        r201.waitForFinished();
        return {-1, QStringLiteral("r201 did not finish")};
    }
    return {r201.exitStatus() == QProcess::NormalExit ? r201.exitCode() : -1,
            QString::fromUtf8(r201.readAllStandardError())};
}

void startReport(QProcess& r201, const QString& connectionString, const QString& output, const QStringList& filters) {
    r201.setProgram(QStringLiteral(R201_PROGRAM));
    r201.setArguments(QStringList{QStringLiteral("--db"), connectionString, QStringLiteral("--company"),
                                  QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("2024-03-30"),
                                  QStringLiteral("--to"), QStringLiteral("2024-06-30"), QStringLiteral("--base-date"),
                                  QStringLiteral("2024-06-28"), QStringLiteral("--lock-timeout"), QStringLiteral("120"),
                                  QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--output"),
                                  output} +
                      filters);
    r201.start();
}

// What a run that lost its session must show: the loss, no warning about
// entries that were fine, and no report.
void expectLostRun(const BatchRun& run, const QString& output) {
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(kLost)) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Campo Inválido"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(QDir(QFileInfo(output).path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "something was left beside the output";
}

// Inside a run a lost session stays lost: every later statement of the run
// fails too, instead of running on a new session that lacks what the run
// wrote. The first statement after the run connects again.
TEST_F(ServerFaults, ALostSessionFailsTheRestOfItsRunAndTheNextRunConnectsAgain) {
    auto admin = connectServer(db->server().connectionString());
    const QString sessions = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'korva' "
                                            "AND datname = current_database()");
    {
        const db::RunScope run;
        EXPECT_EQ(scalar(QStringLiteral("select 1 from dual")), QStringLiteral("1"));
        exec(admin.get(), QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                         "application_name = 'korva' AND datname = current_database()"));
        for (int statement = 0; statement < 3; ++statement) {
            SCOPED_TRACE(statement);
            const db::DatabaseError lost = errorOf([] { scalar(QStringLiteral("select 1 from dual")); });
            EXPECT_TRUE(lost.message().startsWith(kLost)) << lost.message().toStdString();
            EXPECT_EQ(lost.kind(), db::DatabaseError::Kind::ConnectionLost);
            EXPECT_FALSE(lost.details().connectionUsable);
        }
        const auto count = query(admin.get(), sessions);
        EXPECT_EQ(QByteArray(PQgetvalue(count.get(), 0, 0)), QByteArray("0")) << "a new session was opened in the run";
    }
    EXPECT_EQ(scalar(QStringLiteral("select 1 from dual")), QStringLiteral("1"));
}

// The session ends itself when the third value of list 1 or list 2 is worked
// out: the core's run fails with the loss, warns about no entry, and the next
// run gives every row.
TEST_F(ServerFaults, ABackendEndedWhileAFilterListIsWrittenFailsTheRun) {
    const QString produtos = QStringLiteral("1001\n1002\n1003\n1004");
    const QString sifs = QStringLiteral("1234\n5678\n1234\n5678");
    AvisosGuardados avisos;
    RelatorioSaldoProduzir relatorio(avisos);
    const int completo = [&] {
        const db::RunScope run;
        return int(roda(relatorio, filtro(produtos, sifs)).size());
    }();
    ASSERT_EQ(completo, 16);

    for (const int chave : {1, 2}) {
        SCOPED_TRACE(chave);
        endSessionAtListValue(chave == 1 ? 3 : 4 + 3); // list 2 after the 4 products of list 1
        {
            const db::RunScope run;
            const db::DatabaseError lost = errorOf([&] { relatorio.executa(filtro(produtos, sifs)); });
            EXPECT_TRUE(lost.message().startsWith(kLost)) << lost.message().toStdString();
            EXPECT_EQ(lost.kind(), db::DatabaseError::Kind::ConnectionLost);
            relatorio.Q_RelatorioSaldoProduzir.close();
            EXPECT_THROW(relatorio.Q_RelatorioSaldoProduzir.open(), db::DatabaseError);
        }
        EXPECT_EQ(avisos.textos, QStringList());
        const db::RunScope next;
        EXPECT_EQ(roda(relatorio, filtro(produtos, sifs)).size(), completo);
    }
}

// The batch tool hit in three places: the backend ended while list 1 or list 2
// is written, and while the balance query waits for a table another session
// holds. Each run ends with status 1 and the loss, and leaves no report.
// Statements run while a list is open belong to the list's transaction, which
// commits when the list closes; a commit the server refuses lost them, and the
// next statement says so instead of going on as if they were saved.
TEST_F(ServerFaults, ChangesLostWhenAnOpenListClosesAreReportedByTheNextStatement) {
    admin(QStringLiteral("CREATE TABLE korva.lista_aberta AS SELECT generate_series(1, 3) AS n;"
                         "CREATE TABLE korva.chave_adiada (id integer PRIMARY KEY DEFERRABLE INITIALLY DEFERRED);"
                         "GRANT ALL ON korva.lista_aberta, korva.chave_adiada TO PUBLIC"));
    db::Query lista;
    lista.setText(QStringLiteral("select n from korva.lista_aberta order by n"));
    lista.open();
    ASSERT_FALSE(lista.eof());
    db::Query grava;
    grava.setText(QStringLiteral("insert into korva.chave_adiada (id) values (1)"));
    grava.execSQL();
    grava.execSQL(); // the key is checked only at commit
    lista.close();
    const db::DatabaseError e = errorOf([] { scalar(QStringLiteral("select count(*) from korva.chave_adiada")); });
    EXPECT_TRUE(e.message().startsWith(
        QStringLiteral("The changes made while a list was open were not saved when it was closed: duplicate key")))
        << e.message().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva.chave_adiada")), QStringLiteral("0"))
        << "reported once; the connection goes on";
}

TEST_F(ServerFaults, TheBatchToolEndsWithTheLossWhereverTheBackendEnds) {
    struct Case {
        const char* name;
        QStringList filters;
        const char* where; // how the test finds the moment (the test's own session never writes a list)
        bool lockTable;
    };
    const Case cases[] = {
        {"list 1", {QStringLiteral("--products"), longList(QStringLiteral("1001"))}, kListValue, false},
        {"list 2",
         {QStringLiteral("--products"), QStringLiteral("1001"), QStringLiteral("--sif"),
          longList(QStringLiteral("1234"))},
         kListValue,
         false},
        {"balance query", {}, "wait_event_type = 'Lock'", true},
    };
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    auto server = connectServer(db->server().connectionString());
    const QString login = db->server().connectionString(QStringLiteral("tester"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir out;
        const QString output = out.filePath(QStringLiteral("r201.csv"));
        auto holder = connectServer(db->server().connectionString());
        if (c.lockTable)
            exec(holder.get(), QStringLiteral("BEGIN; LOCK TABLE korva_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE"));
        QProcess r201;
        startReport(r201, login, output, c.filters);
        const int pid = waitForBackend(server.get(), db->server().name(), QString::fromLatin1(c.where));
        ASSERT_NE(pid, 0) << "the run was never seen at that point";
        if (!c.lockTable) QThread::msleep(150); // well inside the long list
        exec(server.get(), QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        holder.reset();
        expectLostRun(finish(r201), output);
    }
}

// Sends a signal to a server process, and SIGCONT when it goes, so that a
// stopped process never outlives the test.
class ProcessStop {
public:
    explicit ProcessStop(int pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~ProcessStop() { ::kill(pid_, SIGCONT); }
    ProcessStop(const ProcessStop&) = delete;
    ProcessStop& operator=(const ProcessStop&) = delete;

private:
    int pid_;
};

// A backend that stops answering (stopped, as a hung host would be) while
// the balance query waits: its statement timer cannot fire, so the client
// gives up itself a little after the timeout, and the run ends with status 1,
// the reason and no report instead of waiting for ever.
TEST_F(ServerFaults, AStoppedBackendEndsTheRunSoonAfterTheStatementTimeout) {
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    auto server = connectServer(db->server().connectionString());
    auto holder = connectServer(db->server().connectionString());
    exec(holder.get(), QStringLiteral("BEGIN; LOCK TABLE korva_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE"));
    const QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("r201.csv"));
    QProcess r201;
    startReport(r201, db->server().connectionString(QStringLiteral("tester")), output,
                {QStringLiteral("--statement-timeout"), QStringLiteral("2")});
    const int pid = waitForBackend(server.get(), db->server().name(), QStringLiteral("wait_event_type = 'Lock'"));
    ASSERT_NE(pid, 0) << "the run was never seen waiting";
    const ProcessStop stopped(pid);
    holder.reset(); // the lock goes; the stopped backend cannot take it
    QElapsedTimer clock;
    clock.start();
    const BatchRun run = finish(r201);
    EXPECT_LT(clock.elapsed(), 60000) << "bounded by the timeout and the client's grace, not by the server";
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("did not answer"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

// The whole server restarts (immediately, as after a crash) while a list is
// written, then again while a window's connection is idle, then stops taking
// connections. Run on a cluster of its own, so the other tests' server stays up.
TEST(ServerRestart, ARestartMidRunFailsThatRunOnlyAndAStoppedServerIsGivenUpInTime) {
    if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
    const QTemporaryDir dir;
    const QString cluster = dir.filePath(QStringLiteral("cluster"));
    const auto script = [&](const QString& action) {
        QProcess p;
        p.start(QStringLiteral(PRIVATE_CLUSTER_SCRIPT), {action, cluster});
        p.waitForFinished(120000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed() +
                                           QString::fromUtf8(p.readAllStandardError())};
    };
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755); // the cluster's owner must reach it
    const auto [started, server] = script(QStringLiteral("start"));
    if (started != 0) GTEST_SKIP() << "cannot start a cluster of its own: " << server.toStdString();
    struct Stop {
        std::function<void()> stop;
        ~Stop() { stop(); }
    } stop{[&] { script(QStringLiteral("stop")); }};

    QProcess demo;
    demo.start(QStringLiteral(R201_PROGRAM),
               {QStringLiteral("demo-db"), server, QStringLiteral("--boxes"), QStringLiteral("300"),
                QStringLiteral("--user"), QStringLiteral("korva_admin")});
    ASSERT_TRUE(demo.waitForFinished(240000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

    const QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("r201.csv"));
    QProcess r201;
    startReport(r201, server, output, {QStringLiteral("--products"), longList(QStringLiteral("1001"))});
    auto admin = connectServer(server);
    const int pid = waitForBackend(admin.get(), QStringLiteral("postgres"), QString::fromLatin1(kListValue));
    admin.reset();
    ASSERT_NE(pid, 0) << "the run was never seen writing its list";
    const auto [restarted, why] = script(QStringLiteral("restart"));
    ASSERT_EQ(restarted, 0) << why.toStdString();
    expectLostRun(finish(r201), output);

    // A window open across a restart: its next run starts on a new session
    // instead of failing on its first statement.
    db::Database janela(QStringLiteral("Janela"));
    janela.setDriverName(QStringLiteral("ORACLE"));
    janela.setParams(StringList::fromText(QStringLiteral("SERVER NAME=") + server));
    janela.open();
    const auto conta = [] {
        const db::RunScope run;
        db::Query q(QStringLiteral("Janela"));
        q.setText(QStringLiteral("select count(*) from korva_fis.empresa"));
        q.open();
        return q.field(0).asString();
    };
    const QString empresas = conta();
    const auto [again, whyAgain] = script(QStringLiteral("restart"));
    ASSERT_EQ(again, 0) << whyAgain.toStdString();
    EXPECT_EQ(conta(), empresas);

    // A server that takes no new connection (its postmaster stopped): the
    // attempt ends within the connection string's connect_timeout.
    QFile pidFile(cluster + QStringLiteral("/data/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const int postmaster = pidFile.readLine().trimmed().toInt();
    ASSERT_GT(postmaster, 0);
    const ProcessStop stopped(postmaster);
    QProcess late;
    startReport(late, server + QStringLiteral(" connect_timeout=2"), output, {});
    const BatchRun refused = finish(late);
    EXPECT_EQ(refused.exitCode, 1) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("timeout expired"))) << refused.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

} // namespace
