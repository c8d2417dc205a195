// A query asks values for exactly the parameters its translation binds: the
// query's list and the translator's binds come from one lexer.
#include "module_statements.h"

#include "host_translate.h"
#include "platform/db/sql_parameters.h"

#include <gtest/gtest.h>

#include <QSet>

namespace korva::dialect::test {
namespace {

// Distinct parameter names of every statement of the translation, folded; the
// rows of a table the client keeps are the connection's, not the caller's.
QSet<QString> boundNames(const std::string& sql, Target target) {
    QSet<QString> out;
    for (const Statement& s : translate(sql, target).statements)
        for (const Bind& b : s.binds)
            if (!b.literal && !b.rows) out.insert(QString::fromStdString(b.parameter).toLower());
    return out;
}

QSet<QString> queryNames(const std::string& sql) {
    QSet<QString> out;
    for (const QString& n : db::parseSqlParameters(QString::fromStdString(sql)).names) out.insert(n.toLower());
    return out;
}

TEST(ParameterNames, QueryListEqualsTheTranslationsBindsForModuleStatementsAndAwkwardNames) {
    const std::string cases[] = {
        balanceStatement,
        companyStatement,
        receivingOrderCheck,
        receivingOrderSearch,
        productPicker,
        "select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
        "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
        "select 1 from dual where a like :WordSearch and b = :wordsearch",
        // Names in another script, with '$' and '#', after a literal colon pair.
        "select :código, :Ação from dual where x = :CÓDIGO",
        "select :a$b, :c#d, :_e from dual",
        "select 1 from dual where a = ':x' and b = :y -- :z\n and c = \"q:w\" /* :v */ and d = 1::2",
        "BEGIN korva.pkg_korva.set_empresa(:empresa); korva.pkg_korva.log(:Empresa, :mensagem); END;",
    };
    for (const std::string& sql : cases) {
        SCOPED_TRACE(sql);
        for (Target target : {Target::SQLite, Target::PostgreSQL}) EXPECT_EQ(queryNames(sql), boundNames(sql, target));
    }
    // The role's password is bound on SQLite; PostgreSQL takes SET ROLE without it.
    const std::string setRole = "SET ROLE r IDENTIFIED BY :senha";
    EXPECT_EQ(queryNames(setRole), boundNames(setRole, Target::SQLite));
}

TEST(ParameterNames, AreListedAsFirstWrittenAndFromUnfinishedTexts) {
    struct Case {
        const char* text;
        QStringList names;
    } cases[] = {
        {"select * from t where a = :Chave and b = :chave", {"Chave"}},
        {"select :código from dual", {"código"}},
        {"select :a$b, :$c from dual", {"a$b"}},
        {"select a::b, '::' from t where e = :e", {"e"}},
        // Text a window is still writing: an open comment or literal hides what follows.
        {"select :a from t /* :b", {"a"}},
        {"select :a, ':b", {"a"}},
        {"select ? , :a, q'[x]' from t where c = (+) :b", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(db::parseSqlParameters(QString::fromUtf8(c.text)).names, c.names);
    }
}

} // namespace
} // namespace korva::dialect::test
