// What the server keeps per session and per login: the private filter lists,
// the companies a login may see, the role enabled after connecting, and the
// server's own error codes.
#include "server_fixture.h"

#include "platform/db/database_error.h"

using namespace korva;
using namespace korva::test;

namespace {

using ServerSessions = ServerTest;

// Data_Base on the server's hot standby.
class StandbySessions : public ServerTest {
protected:
    // Every test of this class runs against the hot standby, so the session under the alias
    // Data_Base is one where writes are refused, as the test at the end checks.
    void SetUp() override { setUpOn(DatabaseEngine::Standby); }
};

QString scalar(const QString& alias, const QString& sql) {
    db::Query q(alias);
    q.setText(sql);
    q.open();
    return q.eof() ? QStringLiteral("<none>") : q.field(0).asString();
}

// Runs a statement that returns no rows on the session named by alias. Each call uses a new local
// Query, and a failure reaches the caller as a thrown db::DatabaseError.
void exec(const QString& alias, const QString& sql) {
    db::Query q(alias);
    q.setText(sql);
    q.execSQL();
}

// Two sessions write the same key of KORVA.CLAUSULA_IN. Each must count only its own rows, and
// closing a session must drop its rows.
TEST_F(ServerSessions, FilterListsArePrivateToTheirSessionAndEndWithIt) {
    db::Database outra(QStringLiteral("Outra"));
    outra.setDriverName(QStringLiteral("ORACLE"));
    // The parameters for the login outro give a second session, reached through the alias Outra by
    // scalar and exec.
    outra.setParams(db->params(QStringLiteral("outro")));
    outra.open();
    // Both sessions write the same key.
    exec(QStringLiteral("Data_Base"), QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '10')"));
    // Outra adds two rows under key 1 next to Data_Base's one. A table shared by both sessions
    // would count 3 in each. Here Data_Base sees 1:10 and Outra sees 2:20, where 20 is the smaller
    // of '20' and '21'.
    exec(QStringLiteral("Outra"), QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '20')"));
    exec(QStringLiteral("Outra"), QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '21')"));
    const QString lista =
        QStringLiteral("select count(*) || ':' || min(numero) from KORVA.CLAUSULA_IN where chave = 1");
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), lista), QStringLiteral("1:10"));
    EXPECT_EQ(scalar(QStringLiteral("Outra"), lista), QStringLiteral("2:20"));

    // A session that ended leaves nothing behind: a new one starts empty.
    outra.close();
    // Reopening under the same alias gives a new server session. Its count of 0 shows the closed
    // session's two rows went with it, while Data_Base still holds its one row.
    outra.open();
    EXPECT_EQ(scalar(QStringLiteral("Outra"), QStringLiteral("select count(*) from KORVA.CLAUSULA_IN")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), QStringLiteral("select count(*) from KORVA.CLAUSULA_IN")),
              QStringLiteral("1"));
}

TEST_F(ServerSessions, CompaniesComeFromTheServerForTheConnectedLogin) {
    // The grants differ per login: TESTER gets company 2 and outro gets company 1. The same query
    // can then tell the logins apart.
    admin(QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Segunda');"
                         "INSERT INTO korva.usuario_empresa VALUES ('TESTER', 2), ('outro', 1);"));
    const QString empresas = QStringLiteral("select count(*) || ':' || min(codigo_empresa) from korva_fis.empresa "
                                            "where KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1");
    // PERMISSAO_EMPRESA returns 1 only for companies the connected login may see. For the
    // fixture's login, 1:2 means one visible company whose code is 2.
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), empresas), QStringLiteral("1:2"));

    db::Database outra(QStringLiteral("Outra"));
    outra.setDriverName(QStringLiteral("ORACLE"));
    outra.setParams(db->params(QStringLiteral("outro")));
    outra.open();
    // The same text on the outro session gives 1:1, the company granted to that login.
    EXPECT_EQ(scalar(QStringLiteral("Outra"), empresas), QStringLiteral("1:1"));
    // The session's current company, set and read through the package.
    exec(QStringLiteral("Outra"), QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;"));
    // The current company belongs to the session. Outra reads back 7, while Data_Base never set
    // one, so nvl turns its null into 0.
    EXPECT_EQ(scalar(QStringLiteral("Outra"), QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")),
              QStringLiteral("7"));
    EXPECT_EQ(
        scalar(QStringLiteral("Data_Base"), QStringLiteral("SELECT nvl(KORVA.PKG_KORVA.GET_EMPRESA, 0) FROM DUAL")),
        QStringLiteral("0"));
}

// Logins sharing the server each record, list and clear only their own
// accounting inconsistencies, though the review window reads the table whole
// and clears it with a DELETE without WHERE.
TEST_F(ServerSessions, AccountingInconsistenciesBelongToTheirLogin) {
    // One pending row per login is seeded as administrator. grava_inconsistencia, run on each
    // session, must leave each login with only the row carrying its own description.
    admin(QStringLiteral(
        "INSERT INTO korva_fis.inconsistencia_pendente (usuario, codigo_empresa, data, chave, descricao_erro) "
        "VALUES ('TESTER', 1, '2024-06-10', 1, 'do tester'), ('outro', 1, '2024-06-10', 2, 'do outro')"));
    db::Database outra(QStringLiteral("Outra"));
    outra.setDriverName(QStringLiteral("ORACLE"));
    outra.setParams(db->params(QStringLiteral("outro")));
    outra.open();
    const QString grava = QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    exec(QStringLiteral("Data_Base"), grava);
    exec(QStringLiteral("Outra"), grava);
    const QString lista =
        QStringLiteral("select count(*) || ':' || max(descricao_erro) from korva_fis.inconsistencia_contabilizacao");
    // The SELECT has no WHERE and reads the whole table, yet each login counts one row with its
    // own text.
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), lista), QStringLiteral("1:do tester"));
    EXPECT_EQ(scalar(QStringLiteral("Outra"), lista), QStringLiteral("1:do outro"));

    // The clearing block ends with a DELETE without WHERE. Afterwards Data_Base counts 0 while
    // Outra still lists 1:do outro, so only the caller's rows went.
    exec(QStringLiteral("Data_Base"), QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                                     "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    const QString conta = QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), conta), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("Outra"), lista), QStringLiteral("1:do outro"));
    // Clearing on Data_Base also leaves outro's pending row in place.
    EXPECT_EQ(scalar(QStringLiteral("Outra"), QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")),
              QStringLiteral("1"));
    // A login cannot record a row under another login's name.
    EXPECT_THROW(
        exec(QStringLiteral("Outra"), QStringLiteral("INSERT INTO korva_fis.inconsistencia_contabilizacao "
                                                     "(usuario, codigo_empresa, data) VALUES ('tester', 1, SYSDATE)")),
        db::DatabaseError);
}

// Besides the error text, pg_stat_activity is searched for the password in any other backend's
// query text. The condition pid <> pg_backend_pid() leaves out this search itself, whose LIKE
// pattern holds the password.
TEST_F(ServerSessions, TheRoleIsAServerRoleAndItsPasswordNeverReachesTheServer) {
    const QString senha = QStringLiteral("Segredo9f3k");
    // The statement carries a password, yet the next check expects current_user to be korva_user,
    // the server role.
    exec(QStringLiteral("Data_Base"), QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + senha);
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), QStringLiteral("select current_user from dual")),
              QStringLiteral("korva_user"));
    // The enabled role still reads the host's tables and its own filter list.
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), QStringLiteral("select count(*) from korva_ven.produto")),
              QStringLiteral("4"));
    // This insert must not throw: under the enabled role the session's own filter list stays
    // writable.
    exec(QStringLiteral("Data_Base"), QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '10')"));

    // A role the login was not given fails with the server's text, never the password.
    admin(QStringLiteral(
        "DO $$ BEGIN CREATE ROLE korva_outro_papel NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
    try {
        // The administrator created this role but never granted it to the login. Enabling it must
        // fail with SQLSTATE 42501, the server's insufficient-privilege code.
        exec(QStringLiteral("Data_Base"), QStringLiteral("SET ROLE KORVA_OUTRO_PAPEL IDENTIFIED BY ") + senha);
        ADD_FAILURE() << "a role not granted was enabled";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.details().sqlState, QStringLiteral("42501"));
        // The technical text is shown to users, so it is checked for the password as well as the
        // message.
        EXPECT_FALSE(e.technicalText().contains(senha)) << e.technicalText().toStdString();
    }
    // What the server saw of this session's statements never holds the password.
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"),
                     QStringLiteral("select count(*) from pg_stat_activity where query like '%") + senha +
                         QStringLiteral("%' "
                                        "and pid <> pg_backend_pid()")),
              QStringLiteral("0"));
}

TEST_F(ServerSessions, ErrorsCarryTheServersCodeAndText) {
    try {
        scalar(QStringLiteral("Data_Base"), QStringLiteral("select nao_existe from korva_ven.produto"));
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        // 42703 is the server's code for an undefined column. The column name must also appear in
        // the message, and the technical text must carry the code in the form "SQLSTATE: 42703".
        EXPECT_EQ(e.details().sqlState, QStringLiteral("42703"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe"))) << e.message().toStdString();
        EXPECT_TRUE(e.technicalText().contains(QStringLiteral("SQLSTATE: 42703")));
        // connectionUsable is true because the statement failed, not the link. The count of 4 that
        // follows runs on the same session.
        EXPECT_TRUE(e.details().connectionUsable);
    }
    // The session goes on after the error.
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), QStringLiteral("select count(*) from korva_ven.produto")),
              QStringLiteral("4"));
}

TEST_F(StandbySessions, AWriteIsRefusedAsReadOnlyAndTheSessionGoesOn) {
    const db::DatabaseError e = errorOf([] {
        exec(QStringLiteral("Data_Base"), QStringLiteral("DELETE korva_fis.empresa WHERE codigo_empresa = 99"));
    });
    // A write on the standby must map to Kind::ReadOnly with SQLSTATE 25006. The connection stays
    // usable, so the next SELECT on Data_Base still returns 4.
    EXPECT_EQ(e.kind(), db::DatabaseError::Kind::ReadOnly) << e.message().toStdString();
    EXPECT_EQ(e.details().sqlState, QStringLiteral("25006"));
    EXPECT_TRUE(e.details().connectionUsable);
    EXPECT_EQ(scalar(QStringLiteral("Data_Base"), QStringLiteral("select count(*) from korva_ven.produto")),
              QStringLiteral("4"));
}

} // namespace
