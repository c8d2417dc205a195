// The Portuguese sentence the error window shows for the errors the embedded
// engine raises; the raw text stays technical.
#include "host_database_fixture.h"

#include "platform/db/database_error.h"
#include "platform/db/query.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace korva;

namespace {

class ErrorTexts : public ::testing::Test {
protected:
    // Runs the database's translation function on the raw text through a one-row select, with the
    // text bound to the positional parameter :1. It returns the column named mensagem.
    QString traduz(const QString& bruto) {
        db::Query q(QStringLiteral("Data_Base"));
        q.setText(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(bruto);
        q.open();
        return q.fieldByName(QStringLiteral("mensagem")).asString();
    }
    // The message of the error the statement raises on the engine.
    QString erroDe(const QString& sql) {
        // Returns the message of the DatabaseError the statement throws. If nothing is thrown, the
        // test fails and an empty string is returned.
        try {
            base.exec(sql);
        } catch (const db::DatabaseError& e) { return e.message(); }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return {};
    }

    test::ConnectedDatabase base;
};

} // namespace

TEST_F(ErrorTexts, ConstraintViolationsOfTheEngineReadAsSentences) {
    // Company 1 is inserted first so that inserting key 1 again breaks the unique key. The other
    // cases break the not-null rule on razao_social and give an impossible date, 31 February.
    base.exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'A')"));
    const struct {
        const char* sql;
        const char* texto;
    } casos[] = {
        {"insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'B')",
         "Registro já cadastrado. Verifique os dados informados."},
        {"insert into korva_fis.empresa (codigo_empresa, razao_social) values (2, null)",
         "Campo obrigatório não informado."},
        {"insert into korva_fis.inconsistencia_pendente (usuario, codigo_empresa, data) values ('A', 1, '31/02/2024')",
         "Valor fora do formato ou da faixa permitida."},
    };
    // The raw engine message goes into each failure output so a wrong translation shows what it
    // came from.
    for (const auto& c : casos) {
        const QString bruto = erroDe(QString::fromUtf8(c.sql));
        EXPECT_EQ(traduz(bruto), QString::fromUtf8(c.texto)) << bruto.toStdString();
    }
}

TEST_F(ErrorTexts, BusyLockedReadOnlyAndFullDiskReadAsSentences) {
    const QString ocupado = QStringLiteral("Banco de dados ocupado por outro usuário. Tente novamente.");
    const struct {
        QString bruto;
        QString texto;
    } casos[] = {
        {QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), ocupado},
        // The driver's own wording for a busy database.
        {QStringLiteral("The database is busy: another connection holds a lock that was not released in time "
                        "(database is locked)"),
         ocupado},
        {QString::fromUtf8(sqlite3_errstr(SQLITE_LOCKED)),
         QStringLiteral("Dados em alteração por outro usuário. Aguarde um instante e tente novamente.")},
        {QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)),
         QStringLiteral("O banco de dados está aberto somente para leitura: nada foi gravado. "
                        "Procure o administrador do sistema.")},
        {QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)),
         QStringLiteral("Não há espaço em disco para gravar os dados: nada foi gravado. "
                        "Libere espaço ou procure o administrador do sistema.")},
        {QStringLiteral("FOREIGN KEY constraint failed"),
         QStringLiteral("Registro relacionado a outro cadastro inexistente ou em uso.")},
        {QStringLiteral("Falha sem tradução"), QStringLiteral("Falha sem tradução")},
    };
    for (const auto& c : casos) EXPECT_EQ(traduz(c.bruto), c.texto) << c.bruto.toStdString();
}
