// The text a search adds to a wrapped query: comparisons, quoting, folding
// and where the marker lines put the condition and the sort.
#include "forms/search/search_condition.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(Predicado, BuildsEachOperatorsComparisonFromTheTrimmedValue) {
    const struct {
        const char* operador;
        QString valor;
        QString esperado;
    } cases[] = {
        {"Contendo", QStringLiteral(" abc "), QStringLiteral("LIKE '%abc%' ")},
        {"Iniciado", QStringLiteral("abc"), QStringLiteral("LIKE 'abc%' ")},
        {"Finalizado", QStringLiteral("abc"), QStringLiteral("LIKE '%abc' ")},
        {"=", QStringLiteral("10"), QStringLiteral("= '10' ")},
        {"<>", QStringLiteral("d'a"), QStringLiteral("<> 'd''a' ")},
        {">=", QStringLiteral("''"), QStringLiteral(">= '''''' ")},
        {"Contendo", QStringLiteral("5%_"), QStringLiteral("LIKE '%5%_%' ")}, // wildcards stay
    };
    for (const auto& c : cases) EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), c.valor), c.esperado) << c.operador;
}

TEST(Predicado, RefusesAnOperatorOutsideTheList) {
    EXPECT_THROW(Predicado(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")), Exception);
}

TEST(SearchText, LiteralKeepsTheStatementWholeWhateverTheWordHolds) {
    EXPECT_EQ(search::literal(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
    EXPECT_EQ(search::literal(QStringLiteral("c:\\x -- /* ;")), QStringLiteral("'c:\\x -- /* ;'"));
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(search::literal(withNul), QStringLiteral("'a\uFFFDb'"));
    EXPECT_EQ(search::quotedName(QStringLiteral("Nome \"curto\"")), QStringLiteral("\"Nome \"\"curto\"\"\""));
}

TEST(SearchText, ConditionFoldsTheWordLikeTheColumnSide) {
    EXPECT_EQ(search::conditionLine(QStringLiteral("NOME"), QStringLiteral("Contendo"), QStringLiteral("linguiça"),
                                    search::CaseMode::Maiuscula),
              QStringLiteral("WHERE Upper(\"NOME\") LIKE '%LINGUIÇA%' "));
    EXPECT_EQ(search::conditionLine(QStringLiteral("NOME"), QStringLiteral("Iniciado"), QStringLiteral("ÉDEN"),
                                    search::CaseMode::Minuscula),
              QStringLiteral("WHERE Lower(\"NOME\") LIKE 'éden%' "));
    EXPECT_EQ(search::conditionLine(QStringLiteral("A\"B"), QStringLiteral("="), QStringLiteral("Ça"),
                                    search::CaseMode::Identico),
              QStringLiteral("WHERE \"A\"\"B\" = 'Ça' "));
}

QStringList wrapped() {
    return {QStringLiteral("SELECT * FROM ("), QStringLiteral("select * from t"), QStringLiteral(")"),
            search::kMarcadorWhere, search::kMarcadorOrderBy};
}

TEST(SearchText, SearchAndSortEachReplaceOnlyTheirOwnLines) {
    QStringList lines = wrapped();
    search::setOrderBy(lines, QStringLiteral("Data Recepção"));
    search::setCondition(lines, QStringLiteral("WHERE \"A\" = '1' "));
    search::setCondition(lines, QStringLiteral("WHERE \"A\" = '2' "));
    search::setOrderBy(lines, QStringLiteral("B"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select * from t"),
                                  QStringLiteral(")"), search::kMarcadorWhere, QStringLiteral("WHERE \"A\" = '2' "),
                                  search::kMarcadorOrderBy, QStringLiteral("ORDER BY \"B\"")}));
}

TEST(SearchText, AWordHoldingAMarkersTextDoesNotMoveTheNextEdit) {
    QStringList lines = wrapped();
    const QString hostile = search::conditionLine(QStringLiteral("A"), QStringLiteral("Contendo"),
                                                  QStringLiteral("*/ /* Clausula ORDER BY */ /* Clausula WHERE */"),
                                                  search::CaseMode::Identico);
    search::setCondition(lines, hostile);
    search::setOrderBy(lines, QStringLiteral("A"));
    search::setCondition(lines, QStringLiteral("WHERE \"A\" = '1' "));
    EXPECT_EQ(lines.mid(3), (QStringList{search::kMarcadorWhere, QStringLiteral("WHERE \"A\" = '1' "),
                                         search::kMarcadorOrderBy, QStringLiteral("ORDER BY \"A\"")}));
}

} // namespace
} // namespace korva
