#include "platform/db/query.h"
#include "platform/db/sql_parameters.h"

#include <gtest/gtest.h>

using namespace korva::db;

TEST(SqlParameters, NamesAreFoundOnceWithoutCaseAndOutsideLiteralsAndComments) {
    struct Case {
        const char* text;
        QStringList names;
    } cases[] = {
        {"select * from t where a = :Chave and b = :chave", {"Chave"}},
        {"values (:CHAVE, :DADOS)", {"CHAVE", "DADOS"}},
        {"select ':not_a_param', \"x:y\" from t where c = :real", {"real"}},
        {"select 1 -- :comment\n from t /* :block */ where d = :d", {"d"}},
        {"select a::b, '::' from t where e = :e", {"e"}},
        {"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {"1"}},
        {"select 'it''s :quoted' from t", {}},
        {"select : from t", {}},
        {"/* unterminated :x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSqlParameters(QString::fromUtf8(c.text)).names, c.names);
    }
}

TEST(QueryParams, ChangingTheTextKeepsValuesOfParametersStillPresent) {
    Query q;
    q.setSql({QStringLiteral("select * from t where a = :data_inicial and b = :data_final"),
              QStringLiteral("  /*TIPO_DOC(I)*/ and c = :TIPO_DOC /*TIPO_DOC(F)*/")});
    ASSERT_EQ(q.paramCount(), 3);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsString(QStringLiteral("x"));
    q.paramByName(QStringLiteral("tipo_doc")).setAsString(QStringLiteral("NF"));

    // The block switched off: its parameter goes away.
    q.setSql({QStringLiteral("select * from t where a = :data_inicial and b = :data_final"),
              QStringLiteral("  /*TIPO_DOC(R) and c = ::TIPO_DOC TIPO_DOC(R)*/")});
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName(QStringLiteral("data_inicial")).value().toText(), QStringLiteral("x"));
    EXPECT_EQ(q.findParam(QStringLiteral("TIPO_DOC")), nullptr);

    // Back on: the parameter returns without a value.
    q.addSql(QStringLiteral("and d = :TIPO_DOC"));
    ASSERT_NE(q.findParam(QStringLiteral("TIPO_DOC")), nullptr);
    EXPECT_FALSE(q.findParam(QStringLiteral("TIPO_DOC"))->hasValue());
    EXPECT_TRUE(q.paramByName(QStringLiteral("data_inicial")).hasValue());
}

TEST(QueryParams, TextIsTheLinesEachFollowedByCrLf) {
    Query q;
    q.setText(QStringLiteral("select 1\nfrom dual\n"));
    EXPECT_EQ(q.sql(), (QStringList{"select 1", "from dual"}));
    EXPECT_EQ(q.text(), QStringLiteral("select 1\r\nfrom dual\r\n"));
}
