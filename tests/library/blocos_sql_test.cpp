// Replace-all and the switching of optional SQL blocks, on texts and on a query.
#include "host_database_fixture.h"

#include "library/blocos_sql.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

struct Troca {
    const char* texto;
    const char* procura;
    const char* substitui;
    const char* esperado;
};

class SubstituiTodosCases : public ::testing::TestWithParam<Troca> {};

TEST_P(SubstituiTodosCases, ReplacesLeftToRightWithoutOverlap) {
    const Troca& c = GetParam();
    EXPECT_EQ(SubstituiTodos(QString::fromUtf8(c.texto), QString::fromUtf8(c.procura), QString::fromUtf8(c.substitui)),
              QString::fromUtf8(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(Table, SubstituiTodosCases,
                         ::testing::Values(Troca{"aaa", "aa", "b", "ba"}, Troca{"a:b::c", ":", "::", "a::b::::c"},
                                           Troca{"a::b::::c", "::", ":", "a:b::c"},
                                           Troca{"abc", "", "x", "abc"}, // empty pattern matches nowhere
                                           Troca{"abab", "ab", "abab",
                                                 "abababab"},             // a replacement is never searched again
                                           Troca{"Abc", "a", "x", "Abc"}, // case counts
                                           Troca{"", "a", "b", ""}, Troca{"xyz", "xyz", "", ""}));

// The two stored lines of the worked example, joined as a query holds them.
const QString kLinhas =
    QStringLiteral("   and r.data_recepcao between :data_inicial and :data_final\r\n"
                   "  /*TIPO_DOC(I)*/   AND nvl(ri.tipo , r.tipo_certificado )      = :TIPO_DOC /*TIPO_DOC(F)*/\r\n");
const QString kLinhasOff =
    QStringLiteral("   and r.data_recepcao between :data_inicial and :data_final\r\n"
                   "  /*TIPO_DOC(R)   AND nvl(ri.tipo , r.tipo_certificado )      = ::TIPO_DOC TIPO_DOC(R)*/\r\n");

const QStringList kTipo = {QStringLiteral("TIPO_DOC")};

TEST(AlternaBlocosTexto, WorkedExampleOffAndBackOn) {
    EXPECT_EQ(alternaBlocosTexto(kLinhas, kTipo, false), kLinhasOff);
    EXPECT_EQ(alternaBlocosTexto(kLinhasOff, kTipo, true), kLinhas);
}

TEST(AlternaBlocosTexto, SwitchingToTheCurrentFormChangesNothing) {
    EXPECT_EQ(alternaBlocosTexto(kLinhas, kTipo, true), kLinhas);
    EXPECT_EQ(alternaBlocosTexto(kLinhasOff, kTipo, false), kLinhasOff);
    // the same name twice in one call: the second pass finds nothing to do
    EXPECT_EQ(alternaBlocosTexto(kLinhas, {QStringLiteral("TIPO_DOC"), QStringLiteral("TIPO_DOC")}, false), kLinhasOff);
}

TEST(AlternaBlocosTexto, EveryBlockOfOneNameIsSwitchedAndOthersStay) {
    const QString texto = QStringLiteral("select 1 from t where 1=1 /*A(I)*/ and x = :x /*A(F)*/\r\n"
                                         " and y = :y /*B(I)*/ and z = :z /*B(F)*/ /*A(I)*/ and w = :w /*A(F)*/\r\n");
    const QString off = alternaBlocosTexto(texto, {QStringLiteral("A")}, false);
    EXPECT_EQ(off, QStringLiteral("select 1 from t where 1=1 /*A(R) and x = ::x A(R)*/\r\n"
                                  " and y = :y /*B(I)*/ and z = :z /*B(F)*/ /*A(R) and w = ::w A(R)*/\r\n"));
    EXPECT_EQ(alternaBlocosTexto(off, {QStringLiteral("A")}, true), texto);
}

TEST(AlternaBlocosTexto, LiteralColonsInsideABlockSurviveTheRoundTrip) {
    const QString texto = QStringLiteral("select /*C(I)*/ a::text, :p /*C(F)*/ from t");
    const QString off = alternaBlocosTexto(texto, {QStringLiteral("C")}, false);
    EXPECT_EQ(off, QStringLiteral("select /*C(R) a::::text, ::p C(R)*/ from t"));
    EXPECT_EQ(alternaBlocosTexto(off, {QStringLiteral("C")}, true), texto);
}

TEST(AlternaBlocosTexto, IncompleteOrUnknownMarkersLeaveTheTextAlone) {
    for (const QString& texto : {QStringLiteral("where a = :a /*X(I)*/ and b = :b"),          // start only
                                 QStringLiteral("where a = :a and b = :b /*X(F)*/"),          // end only
                                 QStringLiteral("where a = :a /*X(F)*/ and b = :b /*X(I)*/"), // end before start
                                 QStringLiteral("where a = :a /*x(I)*/ and :b /*x(F)*/")}) {  // other case
        EXPECT_EQ(alternaBlocosTexto(texto, {QStringLiteral("X")}, false), texto) << texto.toStdString();
        EXPECT_EQ(alternaBlocosTexto(texto, {QStringLiteral("X")}, true), texto) << texto.toStdString();
    }
    EXPECT_EQ(alternaBlocosTexto(kLinhas, {}, false), kLinhas);
}

// DOC is the final part of NUMERO_DOC, so the off-form end of NUMERO_DOC also
// reads as the end of DOC. Outside the routine's contract; it must still end,
// and here each block keeps to its own markers.
TEST(AlternaBlocosTexto, ANameEndingAnotherStillTerminates) {
    const QString texto =
        QStringLiteral("where 1=1 /*NUMERO_DOC(I)*/ and n = :N /*NUMERO_DOC(F)*/ /*DOC(I)*/ and d = :D /*DOC(F)*/");
    const QStringList ambos = {QStringLiteral("NUMERO_DOC"), QStringLiteral("DOC")};
    const QString off = alternaBlocosTexto(texto, ambos, false);
    EXPECT_EQ(off,
              QStringLiteral("where 1=1 /*NUMERO_DOC(R) and n = ::N NUMERO_DOC(R)*/ /*DOC(R) and d = ::D DOC(R)*/"));
    EXPECT_EQ(alternaBlocosTexto(off, {QStringLiteral("DOC")}, true),
              QStringLiteral("where 1=1 /*NUMERO_DOC(R) and n = ::N NUMERO_DOC(R)*/ /*DOC(I)*/ and d = :D /*DOC(F)*/"));
    EXPECT_EQ(alternaBlocosTexto(off, ambos, true), texto);
    // DOC's only block lies ahead of NUMERO_DOC's: still ends, NUMERO_DOC untouched
    const QString invertido = QStringLiteral("/*DOC(R) d = ::D DOC(R)*/ /*NUMERO_DOC(R) n = ::N NUMERO_DOC(R)*/");
    EXPECT_EQ(alternaBlocosTexto(invertido, {QStringLiteral("DOC")}, true),
              QStringLiteral("/*DOC(I)*/ d = :D /*DOC(F)*/ /*NUMERO_DOC(R) n = ::N NUMERO_DOC(R)*/"));
    // a start of DOC with only NUMERO_DOC's end behind nothing: no block, no change
    const QString soFim = QStringLiteral("/*NUMERO_DOC(R) n = ::N NUMERO_DOC(R)*/ /*DOC(R) d");
    EXPECT_EQ(alternaBlocosTexto(soFim, {QStringLiteral("DOC")}, true), soFim);
}

// On a query: the text is written back, which closes it and rebuilds its parameters.
class AlternaBlocosSQLOnQuery : public ::testing::Test {
protected:
    test::ConnectedDatabase db;
    db::Query q;
};

TEST_F(AlternaBlocosSQLOnQuery, OffDropsTheBlockParametersAndOnBringsThemBackWithoutValue) {
    q.setText(kLinhas);
    q.paramByName(QStringLiteral("data_inicial")).setAsString(QStringLiteral("a"));
    q.paramByName(QStringLiteral("TIPO_DOC")).setAsString(QStringLiteral("NF"));
    ASSERT_EQ(q.paramCount(), 3);

    AlternaBlocosSQL(q, kTipo, false);
    EXPECT_EQ(q.text(), kLinhasOff);
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.findParam(QStringLiteral("TIPO_DOC")), nullptr);

    AlternaBlocosSQL(q, kTipo, true);
    EXPECT_EQ(q.text(), kLinhas);
    ASSERT_NE(q.findParam(QStringLiteral("TIPO_DOC")), nullptr);
    EXPECT_FALSE(q.paramByName(QStringLiteral("TIPO_DOC")).hasValue());
    EXPECT_EQ(q.paramByName(QStringLiteral("data_inicial")).value().toText(), QStringLiteral("a"));
}

TEST_F(AlternaBlocosSQLOnQuery, AnEmptyListStillWritesBackAndClosesAnOpenQuery) {
    q.setText(QStringLiteral("select 'X' marca from dual where 1 = :um /*X(I)*/ and 2 = :dois /*X(F)*/"));
    AlternaBlocosSQL(q, {QStringLiteral("X")}, false);
    q.paramByName(QStringLiteral("um")).setAsInteger(1);
    q.open();
    ASSERT_TRUE(q.active());
    EXPECT_EQ(q.fieldByName(QStringLiteral("marca")).asString(), QStringLiteral("X"));
    const QString antes = q.text();

    AlternaBlocosSQL(q, {}, false);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.text(), antes);
    EXPECT_EQ(q.paramByName(QStringLiteral("um")).value().toInteger(), 1);
}

} // namespace
