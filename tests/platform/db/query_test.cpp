#include "host_database_fixture.h"

#include "platform/db/database_error.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

namespace {

// Three session rows, one with nulls, to read back through a query.
class QueryOnSessionRows : public test::BothEnginesTest {
protected:
    void SetUp() override {
        BothEnginesTest::SetUp();
        if (IsSkipped()) return;
        db.exec(QStringLiteral("insert into korva.korva_session (name, n_value, c_value) values "
                               "('a', 1, 'um'), ('b', 2.5, null), ('c', null, '2024-03-05 10:20:30')"));
        q.setText(QStringLiteral("select name, n_value, c_value from korva.korva_session order by name"));
    }
    Query q;
};

KORVA_ON_BOTH_ENGINES(QueryOnSessionRows);

using QueryFieldKinds = test::BothEnginesTest;
KORVA_ON_BOTH_ENGINES(QueryFieldKinds);

} // namespace

TEST_P(QueryOnSessionRows, NavigatesAndReadsFieldsByNameAndIndex) {
    q.open();
    EXPECT_EQ(q.fieldCount(), 3);
    EXPECT_EQ(q.field(0).name(), QStringLiteral("name"));
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("a"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("n_value")).asInteger(), 1);
    q.next();
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("n_value")).asFloat(), 2.5);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("c_value")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("c_value")).asString(), QString());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("c_value")).asVariant().isNull());
    q.next();
    // A session value shaped like a date stays the text it is; asked for a date, it reads as one.
    const Field stamp = q.fieldByName(QStringLiteral("c_value"));
    EXPECT_EQ(stamp.kind(), FieldKind::String);
    EXPECT_EQ(stamp.asString(), QStringLiteral("2024-03-05 10:20:30"));
    EXPECT_EQ(stamp.asVariant().kind(), Variant::Kind::UString);
    EXPECT_EQ(stamp.asDateTime(), DateTime::fromParts(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(q.fieldByName(QStringLiteral("n_value")).asInteger(), 0); // null reads as 0
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("c")); // stays on the last row
    EXPECT_THROW(q.fieldByName(QStringLiteral("nope")), DatabaseError);
}

TEST_P(QueryOnSessionRows, FirstBookmarksAndRecordCount) {
    q.open();
    q.next();
    const Query::Bookmark b = q.bookmark();
    EXPECT_EQ(q.recordCount(), 3);
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("a"));
    q.gotoBookmark(b);
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("b"));
    EXPECT_THROW(q.gotoBookmark(99), DatabaseError);
}

TEST_P(QueryOnSessionRows, UnidirectionalQueryCannotGoBack) {
    q.setUniDirectional(true);
    q.open();
    int rows = 0;
    for (; !q.eof(); q.next()) ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_THROW(q.first(), DatabaseError);
}

TEST_P(QueryOnSessionRows, ChangingTheTextClosesTheQuery) {
    q.open();
    ASSERT_TRUE(q.active());
    q.addSql(QString());
    EXPECT_FALSE(q.active());
}

TEST_P(QueryOnSessionRows, ParametersAreBoundByKind) {
    Query p;
    p.setText(QStringLiteral("select count(*) from korva.korva_session where n_value >= :N and name <> :Name"
                             " and :when = '2024-01-02 03:04:05' and :n = :N"));
    p.paramByName(QStringLiteral("n")).setAsFloat(1.5);
    p.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("x"));
    p.paramByName(QStringLiteral("WHEN")).setAsDateTime(DateTime::fromParts(2024, 1, 2, 3, 4, 5));
    p.open();
    EXPECT_EQ(p.field(0).asInteger(), 1);
}

// A row's ROWID, read in a select list under that label (the search dialogs
// hide that column), finds the row again.
TEST_P(QueryOnSessionRows, RowIdIsReadUnderItsLabelAndFindsTheRowAgain) {
    Query r;
    r.setText(QStringLiteral("select ROWID, name from korva.korva_session where name = 'b'"));
    r.open();
    EXPECT_EQ(r.field(0).name().toUpper(), QStringLiteral("ROWID"));
    const QString rowid = r.field(0).asString();
    ASSERT_FALSE(rowid.isEmpty());
    Query p;
    p.setText(QStringLiteral("select name from korva.korva_session where ROWID = :r"));
    p.paramByName(QStringLiteral("r")).setAsString(rowid);
    p.open();
    EXPECT_EQ(p.field(0).asString(), QStringLiteral("b"));
    p.next();
    EXPECT_TRUE(p.eof());
}

// NULLs sort as the host's server sorts them: last going up, first going down.
TEST_P(QueryOnSessionRows, NullsSortLastUpAndFirstDown) {
    const auto ordem = [](const QString& sql) {
        Query o;
        o.setText(sql);
        o.open();
        QStringList nomes;
        for (; !o.eof(); o.next()) nomes << o.field(0).asString();
        return nomes.join(u' ');
    };
    EXPECT_EQ(ordem(QStringLiteral("select name from korva.korva_session order by n_value")), QStringLiteral("a b c"));
    EXPECT_EQ(ordem(QStringLiteral("select name from korva.korva_session order by n_value desc")),
              QStringLiteral("c b a"));
    EXPECT_EQ(ordem(QStringLiteral("select name from korva.korva_session order by c_value desc, name")),
              QStringLiteral("b a c"));
}

TEST_P(QueryOnSessionRows, EmptyResultIsEofAtOnce) {
    Query p;
    p.setText(QStringLiteral("select name from korva.korva_session where 1 = 0"));
    p.open();
    EXPECT_TRUE(p.eof());
    EXPECT_TRUE(p.isEmpty());
    EXPECT_TRUE(p.field(0).isNull());
}

// Kinds come from the columns' declarations, never from a value's shape: a
// certificate text shaped like a date stays text, a date column is a date
// even on a row where it is null, and an expression is read as stored
// unless the query declares what it holds. The server knows an expression's
// type and declares it itself; the embedded engine does not.
TEST_P(QueryFieldKinds, ComeFromTheColumnsDeclarationsAndTheQuerysDefinitions) {
    db.exec(QStringLiteral(
        "insert into korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, "
        "numero_nota_entrada, certificado_sanitario) values (1, 1, '2024-01-10 00:00:00', 7, '2024-01-10 08:00:00')"));
    Query q;
    q.setText(QStringLiteral("select r.data_recepcao, r.certificado_sanitario, r.numero_nota_entrada, "
                             "nvl(r.data_recepcao, r.data_recepcao) data_expr, r.tipo_certificado "
                             "from korva_ven.recepcao_produto r"));
    q.open();
    const struct {
        const char* column;
        FieldKind kind;
        const char* text;
    } cases[] = {
        {"data_recepcao", FieldKind::DateTime, "10/01/2024"},
        {"certificado_sanitario", FieldKind::String, "2024-01-10 08:00:00"},
        {"numero_nota_entrada", FieldKind::Integer, "7"},
        {"data_expr", onServer() ? FieldKind::DateTime : FieldKind::String,
         onServer() ? "10/01/2024" : "2024-01-10 00:00:00"},
        {"tipo_certificado", FieldKind::String, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const Field f = q.fieldByName(QString::fromLatin1(c.column));
        EXPECT_EQ(f.kind(), c.kind);
        EXPECT_EQ(f.asString().left(10), QString::fromLatin1(c.text).left(10));
    }
    EXPECT_EQ(q.fieldByName(QStringLiteral("certificado_sanitario")).asVariant().kind(), Variant::Kind::UString);
    EXPECT_EQ(q.fieldByName(QStringLiteral("data_recepcao")).asVariant().kind(), Variant::Kind::Date);

    q.defineField(QStringLiteral("DATA_EXPR"), FieldKind::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("data_expr")).kind(), FieldKind::DateTime);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("data_expr")).asVariant().kind(), Variant::Kind::Date);
}
