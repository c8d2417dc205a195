// The server under load and trouble: sessions running at once, a connection
// the server ends in the middle of a report, a statement timeout and a lock
// wait, each reported as what it is.
#include "support/avisos_ignorados.h"
#include "server_fixture.h"

#include "platform/db/database_error.h"
#include "platform/db/run_scope.h"
#include "schema/postgres/server_connection.h"

#include <QElapsedTimer>

#include <sys/wait.h>
#include <unistd.h>

using namespace korva;
using namespace korva::test;

namespace {

using ServerReliability = ServerTest;

// Eight processes, one session each, fifty runs each with their own product
// and SIF lists, all at once on the same database: every run's rows equal
// those of the same filters run alone.
TEST_F(ServerReliability, EightSessionsAtOnceEachSeeOnlyTheirOwnLists) {
    const FiltroSaldoProduzir filtros[8] = {
        filtro(),
        filtro(QStringLiteral("1001")),
        filtro(QStringLiteral("1002\n1003")),
        filtro({}, QStringLiteral("1234")),
        filtro({}, QStringLiteral("5678")),
        filtro(QStringLiteral("1004"), QStringLiteral("1234")),
        filtro(QStringLiteral("1001\n1004"), QStringLiteral("5678\n1234")),
        filtro(QStringLiteral("1003"), QStringLiteral("5678")),
    };
    QStringList sozinho[8];
    {
        korva::test::AvisosIgnorados avisos;
        RelatorioSaldoProduzir relatorio(avisos);
        for (int i = 0; i < 8; ++i) sozinho[i] = roda(relatorio, filtros[i]);
    }
    ASSERT_EQ(sozinho[0].size(), 16);
    ASSERT_EQ(sozinho[1].size(), 4);

    const StringList params = db->params();
    std::vector<pid_t> filhos;
    for (int s = 0; s < 8; ++s) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens its own session and never touches the parent's
            // (its socket is shared): it leaves with _exit, running no destructor.
            int falhas = 0;
            try {
                auto* propria = new db::Database(QStringLiteral("Sessao"));
                propria->setDriverName(QStringLiteral("ORACLE"));
                propria->setParams(params);
                propria->open();
                auto* avisos = new korva::test::AvisosIgnorados;
                auto* relatorio = new RelatorioSaldoProduzir(*avisos, QStringLiteral("Sessao"));
                for (int run = 0; run < 50; ++run) {
                    const int i = (s + run) % 8;
                    if (roda(*relatorio, filtros[i]) != sozinho[i]) ++falhas;
                }
            } catch (...) { falhas = 100; }
            _exit(falhas > 100 ? 100 : falhas);
        }
        filhos.push_back(pid);
    }
    for (pid_t pid : filhos) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "runs with other rows than alone (100: the session failed)";
    }
}

// The server ends the session while a report is being read: that run ends
// with a clear error, and the next run connects again and succeeds.
TEST_F(ServerReliability, ATerminatedSessionEndsTheRunClearlyAndTheNextRunReconnects) {
    db::Query q;
    q.setText(QStringLiteral("select n from generate_series(1, 10000) n order by n"));
    q.open();
    for (int i = 0; i < 10; ++i) q.next();
    admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                         "WHERE application_name = 'korva' AND datname = current_database()"));
    const db::DatabaseError lost = errorOf([&] {
        while (!q.eof()) q.next();
    });
    EXPECT_TRUE(lost.message().startsWith(QStringLiteral("The connection to the database server was lost")))
        << lost.message().toStdString();
    EXPECT_EQ(lost.kind(), db::DatabaseError::Kind::ConnectionLost);
    EXPECT_FALSE(lost.details().connectionUsable);
    q.close();

    korva::test::AvisosIgnorados avisos;
    RelatorioSaldoProduzir relatorio(avisos);
    EXPECT_EQ(roda(relatorio, filtro(QStringLiteral("1001"))).size(), 4);
}

// A session the server ended comes back as the program had set it: the
// current company and the enabled role are set again on the new session, so
// a later statement never runs without them.
TEST_F(ServerReliability, AReconnectionRestoresTheCurrentCompanyAndTheEnabledRole) {
    const auto sessao = [](const QString& sql) {
        db::Query q;
        q.setText(sql);
        q.open();
        return q.field(0).asString();
    };
    const auto executa = [](const QString& sql) {
        db::Query q;
        q.setText(sql);
        q.execSQL();
    };
    executa(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;"));
    executa(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY qualquer"));
    const QString estado = QStringLiteral("select KORVA.PKG_KORVA.GET_EMPRESA || ' ' || current_user from dual");
    ASSERT_EQ(sessao(estado), QStringLiteral("7 korva_user"));

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // Found gone before the statement is sent: replaced at once, nothing fails.
        endProgramSessions();
        EXPECT_EQ(sessao(estado), QStringLiteral("7 korva_user"));
        EXPECT_EQ(sessao(QStringLiteral("select count(*) from KORVA.CLAUSULA_IN")), QStringLiteral("0"));
    }

    // What was changed after a reconnection is what the next one restores.
    executa(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;"));
    executa(QStringLiteral("SET ROLE TESTER"));
    endProgramSessions();
    EXPECT_EQ(sessao(estado), QStringLiteral("3 tester"));
}

// Inside a run, a session the server ended while the connection was idle is a
// loss once the run has used the connection: the run fails to its end, and
// the next run gets a new session from its first statement.
TEST_F(ServerReliability, ASessionEndedBetweenTwoStatementsOfARunFailsOnlyThatRun) {
    const auto sessao = [](const QString& sql) {
        db::Query q;
        q.setText(sql);
        q.open();
        return q.field(0).asString();
    };
    {
        const db::RunScope run;
        EXPECT_EQ(sessao(QStringLiteral("select 1 from dual")), QStringLiteral("1"));
        endProgramSessions();
        const db::DatabaseError lost = errorOf([&] { sessao(QStringLiteral("select 2 from dual")); });
        EXPECT_TRUE(lost.message().startsWith(QStringLiteral("The connection to the database server was lost")))
            << lost.message().toStdString();
        EXPECT_EQ(lost.kind(), db::DatabaseError::Kind::ConnectionLost);
        EXPECT_THROW(sessao(QStringLiteral("select 3 from dual")), db::DatabaseError);
    }
    endProgramSessions();
    const db::RunScope next;
    EXPECT_EQ(sessao(QStringLiteral("select 4 from dual")), QStringLiteral("4"));
}

TEST_F(ServerReliability, AStatementTimeoutAndALockWaitAreReportedAsSuch) {
    db::Database limitada(QStringLiteral("Limitada"));
    limitada.setDriverName(QStringLiteral("ORACLE"));
    StringList params = db->params();
    params.append(QStringLiteral("STATEMENT TIMEOUT=300"));
    limitada.setParams(params);
    limitada.open();
    db::Database apressada(QStringLiteral("Apressada"));
    apressada.setDriverName(QStringLiteral("ORACLE"));
    params = db->params();
    params.append(QStringLiteral("BUSY TIMEOUT=300"));
    apressada.setParams(params);
    apressada.open();

    db::Query lenta(QStringLiteral("Limitada"));
    lenta.setText(QStringLiteral("select pg_sleep(5) from dual"));
    const db::DatabaseError timeout = errorOf([&] { lenta.open(); });
    EXPECT_EQ(timeout.details().sqlState, QStringLiteral("57014"));
    EXPECT_EQ(timeout.kind(), db::DatabaseError::Kind::StatementTimeout);
    EXPECT_TRUE(timeout.message().contains(QStringLiteral("statement timeout"))) << timeout.message().toStdString();
    EXPECT_TRUE(timeout.details().connectionUsable);

    // Another session holds a lock on the company table while this one wants to write it.
    auto dono = schema::postgres::connectServer(db->server().connectionString());
    schema::postgres::exec(dono.get(), QStringLiteral("BEGIN; LOCK TABLE korva_fis.empresa IN ACCESS EXCLUSIVE MODE"));
    db::Query escrita(QStringLiteral("Apressada"));
    escrita.setText(QStringLiteral("DELETE korva_fis.empresa WHERE codigo_empresa = 99"));
    QElapsedTimer relogio;
    relogio.start();
    const db::DatabaseError lock = errorOf([&] { escrita.execSQL(); });
    EXPECT_LT(relogio.elapsed(), 4000);
    EXPECT_EQ(lock.details().sqlState, QStringLiteral("55P03"));
    EXPECT_EQ(lock.kind(), db::DatabaseError::Kind::LockTimeout);
    EXPECT_TRUE(lock.message().startsWith(QStringLiteral("The database is busy"))) << lock.message().toStdString();
    schema::postgres::exec(dono.get(), QStringLiteral("ROLLBACK"));

    // Both sessions go on.
    escrita.execSQL();
    lenta.setText(QStringLiteral("select 1 from dual"));
    lenta.open();
    EXPECT_EQ(lenta.field(0).asString(), QStringLiteral("1"));
}

} // namespace
