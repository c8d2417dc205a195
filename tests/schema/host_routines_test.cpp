// The host's routines, called as the translated statements call them, on raw
// connections prepared like the engine's.
#include "host_fixture.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

namespace korva::schema::test {
namespace {

using HostRoutinesTest = HostDatabaseTest;

// The current company is kept in each connection's session. After a sets 7, b of the same user
// still reads NULL. get_empresa returns an integer while the session holds the double 7.0. Numeric
// text converts, NULL clears the value, and non-numeric text fails.
TEST_F(HostRoutinesTest, CurrentCompanyBelongsToEachConnection) {
    HostConnection a(dir(), QStringLiteral("ANA"));
    HostConnection b(dir(), QStringLiteral("ANA"));
    const QString get = QStringLiteral("SELECT korva__pkg_korva__get_empresa() AS EMPRESA FROM korva.dual");
    EXPECT_TRUE(a.scalar(get).isNull()) << "no company until SET_EMPRESA";

    a.exec(QStringLiteral("SELECT korva__pkg_korva__set_empresa(?1)"), {7.0});
    EXPECT_EQ(a.scalar(get).toLongLong(), 7);
    EXPECT_EQ(a.session().currentCompany, 7.0);
    EXPECT_TRUE(b.scalar(get).isNull());

    a.exec(QStringLiteral("SELECT korva__pkg_korva__set_empresa(?1)"), {QStringLiteral("3")});
    EXPECT_EQ(a.scalar(get).toLongLong(), 3) << "a numeric text converts";
    a.exec(QStringLiteral("SELECT korva__pkg_korva__set_empresa(NULL)"));
    EXPECT_TRUE(a.scalar(get).isNull());
    EXPECT_THAT(a.errorOf(QStringLiteral("SELECT korva__pkg_korva__set_empresa('abc')")).toStdString(),
                ::testing::HasSubstr("invalid number"));
}

// The grants are written through a separate connection that closes at the end of its scope. Then
// each case calls the routine with a company given as an integer, a double, numeric text or NULL.
// Expected results are 1 for a granted company and 0 for an ungranted one or NULL.
TEST_F(HostRoutinesTest, PermissaoEmpresaFollowsTheGrantsOfTheConnectionsUser) {
    {
        HostConnection setup(dir(), QStringLiteral("SETUP"));
        setup.exec(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('ANA', 1), ('ANA', 3), ('BRUNO', 2)"));
    }
    HostConnection ana(dir(), QStringLiteral("ana")); // user names compare without case
    HostConnection bruno(dir(), QStringLiteral("BRUNO"));
    const QString check = QStringLiteral("SELECT korva__permissao_empresa(?1)");
    const struct {
        HostConnection* who;
        QVariant company;
        int expected;
    } cases[] = {
        {&ana, 1, 1},   {&ana, 1.0, 1}, {&ana, QStringLiteral("3"), 1},          {&ana, 2, 0},
        {&bruno, 2, 1}, {&bruno, 1, 0}, {&ana, QVariant::fromValue(nullptr), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.who->scalar(check, {c.company}).toInt(), c.expected)
            << c.who->session().userName.toStdString() << " / " << c.company.toString().toStdString();
}

// nlsSet stays false until the routine has been called on this connection.
TEST_F(HostRoutinesTest, SetNlsParametersMarksTheSession) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    EXPECT_FALSE(c.session().nlsSet);
    c.exec(QStringLiteral("SELECT korva__set_nls_parameters()"));
    EXPECT_TRUE(c.session().nlsSet);
}

// Creates the database with a role password, so korva_set_role has a stored digest to compare
// against.
class RoleWithPasswordTest : public HostDatabaseTest {
protected:
    InitOptions initOptions() const override { return {QStringLiteral("Segredo#42")}; }
};

// The password compare keeps case, so "segredo#42" fails, while the role name does not, so
// "korva_user" succeeds. The error must not contain the given password in any case. A NULL
// password and an unknown role fail with their own messages. roleEnabled turns true only on
// success.
TEST_F(RoleWithPasswordTest, RightPasswordEnablesTheRoleWrongOneFailsWithoutEchoingIt) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const QString setRole = QStringLiteral("SELECT korva_set_role(?1, ?2)");
    const QString wrong = c.errorOf(setRole, {QStringLiteral("KORVA_USER"), QStringLiteral("segredo#42")});
    EXPECT_THAT(wrong.toStdString(), ::testing::HasSubstr("invalid password for role KORVA_USER"));
    EXPECT_FALSE(wrong.contains(QStringLiteral("segredo"), Qt::CaseInsensitive));
    EXPECT_THAT(c.errorOf(setRole, {QStringLiteral("KORVA_USER"), QVariant::fromValue(nullptr)}).toStdString(),
                ::testing::HasSubstr("invalid password"));
    EXPECT_THAT(c.errorOf(setRole, {QStringLiteral("OUTRO"), QStringLiteral("Segredo#42")}).toStdString(),
                ::testing::HasSubstr("does not exist as a role"));
    EXPECT_FALSE(c.session().roleEnabled);

    EXPECT_EQ(c.errorOf(setRole, {QStringLiteral("korva_user"), QStringLiteral("Segredo#42")}), QString());
    EXPECT_TRUE(c.session().roleEnabled);
}

// korva.papel holds one row with a 16-byte salt and a 32-byte digest, and the raw database file
// must not contain the password text. A second database with the same password gets a different
// digest.
TEST_F(RoleWithPasswordTest, PasswordIsStoredOnlyAsASaltedDigest) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const QList<QVariantList> stored = c.rows(QStringLiteral("SELECT sal, hash_senha FROM korva.papel"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toByteArray().size(), 16);
    EXPECT_EQ(stored[0][1].toByteArray().size(), 32);

    QFile file(QDir(dir()).filePath(QStringLiteral("korva.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Segredo#42"));

    // Two databases with the same password get different salts and digests.
    QTemporaryDir other;
    createEmptyDatabase(other.filePath(QStringLiteral("h")), {QStringLiteral("Segredo#42")});
    HostConnection o(other.filePath(QStringLiteral("h")), QStringLiteral("ANA"));
    EXPECT_NE(o.scalar(QStringLiteral("SELECT hash_senha FROM korva.papel")).toByteArray(), stored[0][1].toByteArray());
}

// Without a configured password, both an empty and a non-empty password fail. The connection was
// opened before setRolePassword, so its later success shows that the routine reads the stored
// password when called.
TEST_F(HostRoutinesTest, RoleWithoutConfiguredPasswordCannotBeEnabled) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    for (const QVariant& password : {QVariant(QString()), QVariant(QStringLiteral("qualquer"))})
        EXPECT_THAT(c.errorOf(QStringLiteral("SELECT korva_set_role('KORVA_USER', ?1)"), {password}).toStdString(),
                    ::testing::HasSubstr("no password for role KORVA_USER is configured"));
    EXPECT_FALSE(c.session().roleEnabled);

    setRolePassword(dir(), QStringLiteral("KORVA_USER"), QStringLiteral("agora"));
    EXPECT_EQ(c.errorOf(QStringLiteral("SELECT korva_set_role('KORVA_USER', 'agora')")), QString());
    EXPECT_TRUE(c.session().roleEnabled);
}

// Messages in the Oracle "ORA-" form and in SQLite's form map to the same Portuguese text. Unknown
// messages pass through unchanged, and NULL gives NULL.
TEST_F(HostRoutinesTest, MensagemErroTranslatesKnownMessagesAndKeepsOthers) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const QString translate = QStringLiteral("SELECT korva__pkg_erro__mensagem_erro(?1) AS mensagem FROM korva.dual");
    const struct {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"ORA-00001: unique constraint (KORVA_VEN.PK_PRODUTO) violated",
         "Registro já cadastrado. Verifique os dados informados."},
        {"\"INSERT ...\" failed: UNIQUE constraint failed: produto.codigo_produto (SQLite code 2067)",
         "Registro já cadastrado. Verifique os dados informados."},
        {"invalid number '12a' for KORVA.CLAUSULA_IN.NUMERO", "Número inválido."},
        {"cannot store TEXT value in INTEGER column recepcao_produto.codigo_empresa",
         "Tipo de dado inválido para o campo."},
        {"Falha desconhecida 123", "Falha desconhecida 123"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c.scalar(translate, {QString::fromUtf8(t.raw)}).toString(), QString::fromUtf8(t.expected)) << t.raw;
    EXPECT_TRUE(c.scalar(translate, {QVariant::fromValue(nullptr)}).isNull());

    // A real failure of the engine comes back in Portuguese.
    c.exec(QStringLiteral("INSERT INTO korva_ven.produto VALUES (1, 10, 'A')"));
    const QString raw = c.errorOf(QStringLiteral("INSERT INTO korva_ven.produto VALUES (2, 10, 'B')"));
    EXPECT_EQ(c.scalar(translate, {raw}).toString(),
              QStringLiteral("Registro já cadastrado. Verifique os dados informados."));
}

// grava copies only the pending rows of the connection's user, so BRUNO's row is not recorded and
// two rows result. zera removes ANA's pending rows and leaves BRUNO's.
TEST_F(HostRoutinesTest, GravaRecordsThePendingPostingOfTheUserAndZeraClearsIt) {
    HostConnection ana(dir(), QStringLiteral("ANA"));
    ana.exec(QStringLiteral("INSERT INTO korva_fis.inconsistencia_pendente"
                            " (usuario, codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES"
                            " ('ANA', 1, '2024-09-05 00:00:00', 10, 'NFE', '123', 'Conta contábil não informada'),"
                            " ('ANA', 1, '2024-09-05 00:00:00', 11, 'NFE', '124', 'Centro de custo inativo'),"
                            " ('BRUNO', 2, '2024-09-06 00:00:00', 12, 'CTE', '9', 'Histórico ausente')"));
    const QString grava = QStringLiteral("SELECT korva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
    const QString recorded = QStringLiteral("SELECT codigo_empresa, data, chave, especie, documento, descricao_erro"
                                            " FROM korva_fis.inconsistencia_contabilizacao ORDER BY chave");

    ana.exec(grava);
    ana.exec(grava); // a second call replaces, never duplicates
    const QList<QVariantList> rows = ana.rows(recorded);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{1, QStringLiteral("2024-09-05 00:00:00"), 10, QStringLiteral("NFE"),
                                     QStringLiteral("123"), QStringLiteral("Conta contábil não informada")}));

    ana.exec(QStringLiteral("SELECT korva_fis__pkg_inconsistencia_contabil__zera_inconsistencia()"));
    // Clears the recorded rows, so an empty result from the next grava shows that ANA has nothing
    // pending.
    ana.exec(QStringLiteral("DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    EXPECT_EQ(ana.scalar(QStringLiteral("SELECT group_concat(usuario) FROM korva_fis.inconsistencia_pendente")),
              QStringLiteral("BRUNO"))
        << "another user's pending posting stays";
    ana.exec(grava);
    EXPECT_TRUE(ana.rows(recorded).isEmpty());
}

} // namespace
} // namespace korva::schema::test
