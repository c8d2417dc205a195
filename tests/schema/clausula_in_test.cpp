// KORVA.CLAUSULA_IN as the translator reaches it (temp.clausula_in): rows
// private to their connection, values converted from their text form.
#include "host_fixture.h"

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

// The module's statements after translation.
const QString kInsertNumero = QStringLiteral("INSERT INTO temp.clausula_in ( CHAVE , \nNUMERO ) \nVALUES ( ?1 , ?2 )");
const QString kInsertData = QStringLiteral("INSERT INTO temp.clausula_in ( CHAVE , \nDATA )\nVALUES ( ?1 , ?2 )");
const QString kInsertCaracter =
    QStringLiteral("INSERT INTO temp.clausula_in ( CHAVE , \nCARACTER ) \nVALUES ( ?1 , ?2 )");
// Removes every row of one key, and only within the connection that runs it.
const QString kDelete = QStringLiteral("DELETE FROM temp.clausula_in WHERE CHAVE = ?1");

class ClausulaInTest : public HostDatabaseTest {
protected:
    // Reads one key's NUMERO values in ascending order, so the checks do not depend on insertion
    // order. The values come back as doubles, for example "10" becomes 10.0.
    QVariantList numbers(HostConnection& c, int key) {
        QVariantList values;
        for (const QVariantList& row :
             c.rows(QStringLiteral("SELECT NUMERO FROM temp.clausula_in WHERE CHAVE = ?1 ORDER BY NUMERO"), {key}))
            values << row[0];
        return values;
    }
};

// Both connections belong to the same user, yet each sees only its own rows, because the list
// lives in each connection's temp schema.
TEST_F(ClausulaInTest, RowsOfTwoConnectionsNeverMix) {
    HostConnection a(dir(), QStringLiteral("ANA"));
    HostConnection b(dir(), QStringLiteral("ANA")); // same user, separate sessions
    a.exec(kInsertNumero, {1, QStringLiteral("10")});
    a.exec(kInsertNumero, {1, QStringLiteral("20")});
    b.exec(kInsertNumero, {1, QStringLiteral("30")});

    EXPECT_EQ(numbers(a, 1), (QVariantList{10.0, 20.0}));
    EXPECT_EQ(numbers(b, 1), (QVariantList{30.0}));

    b.exec(kDelete, {1});
    EXPECT_EQ(numbers(a, 1), (QVariantList{10.0, 20.0})) << "a delete in one session leaves the other's list";
    EXPECT_TRUE(numbers(b, 1).isEmpty());

    // Nothing of the lists reaches the shared files.
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM korva.sqlite_schema WHERE name LIKE 'clausula%'")).toInt(),
              0);
}

// Nothing makes (CHAVE, NUMERO) unique, so "5" inserted twice under key 1 gives two rows. The
// delete of key 1 leaves the row of key 2.
TEST_F(ClausulaInTest, DeleteClearsOneKeyAndDuplicatesAreKept) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    for (const QString& v : {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("7")})
        c.exec(kInsertNumero, {1, v});
    c.exec(kInsertNumero, {2, QStringLiteral("5")});
    EXPECT_EQ(numbers(c, 1), (QVariantList{5.0, 5.0, 7.0})) << "a value given twice is stored twice";

    c.exec(kDelete, {1});
    EXPECT_TRUE(numbers(c, 1).isEmpty());
    EXPECT_EQ(numbers(c, 2), (QVariantList{5.0}));
    c.exec(kDelete, {9}); // a key without rows: nothing to do, no failure
}

// The accepted forms cover a dot or comma as decimal mark, blanks around the number, an exponent
// on a comma mantissa ("1,5E3" is 1.5 × 10³ = 1500), and a 15-digit integer that a double holds
// exactly.
TEST_F(ClausulaInTest, NumeroIsReadFromItsTextForm) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const struct {
        const char* text;
        double expected;
    } accepted[] = {
        {"1234", 1234},
        {"12.5", 12.5},
        {"12,5", 12.5},
        {"-0,25", -0.25},
        {" 7 ", 7},
        {"1,5E3", 1500},
        {"123456789012345", 123456789012345.0},
    };
    for (const auto& t : accepted) {
        // The key is cleared before each case, so numbers() returns only that case's row.
        c.exec(kDelete, {1});
        c.exec(kInsertNumero, {1, QString::fromUtf8(t.text)});
        EXPECT_EQ(numbers(c, 1), (QVariantList{t.expected})) << t.text;
    }
    // Key 2 is used only for inputs that must fail. These are a mixed thousands and decimal mark,
    // trailing letters, the empty string, two commas and a doubled sign, and each must fail with
    // "invalid number".
    for (const char* text : {"abc", "1.234,5", "12a", "", "1,2,3", "--1"}) {
        EXPECT_THAT(c.errorOf(kInsertNumero, {2, QString::fromUtf8(text)}).toStdString(),
                    ::testing::HasSubstr("invalid number"))
            << '"' << text << '"';
    }
    EXPECT_TRUE(numbers(c, 2).isEmpty()) << "a failed insert leaves no row";
}

// Dates are read day first, with one or two digits for the day and month and an optional time of
// minutes or seconds, or as ISO with a space or 'T'. Either way they are stored as "yyyy-MM-dd
// HH:mm:ss", so "5/9/2024 14:30" becomes "2024-09-05 14:30:00".
TEST_F(ClausulaInTest, DataIsReadFromRegionalOrIsoText) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const struct {
        const char* text;
        const char* expected;
    } accepted[] = {
        {"05/09/2024", "2024-09-05 00:00:00"},          {"5/9/2024 14:30", "2024-09-05 14:30:00"},
        {"05/09/2024 08:30:15", "2024-09-05 08:30:15"}, {"29/02/2024", "2024-02-29 00:00:00"},
        {"2024-09-05", "2024-09-05 00:00:00"},          {"2024-09-05 14:30:15", "2024-09-05 14:30:15"},
        {"2024-09-05T14:30:15", "2024-09-05 14:30:15"},
    };
    for (const auto& t : accepted) {
        c.exec(kDelete, {3});
        c.exec(kInsertData, {3, QString::fromUtf8(t.text)});
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT DATA FROM temp.clausula_in WHERE CHAVE = 3")).toString(),
                  QString::fromUtf8(t.expected))
            << t.text;
    }
    // These are rejected: days that do not exist (31 February, and 29 February in the non-leap
    // year 2023), slashes in year-first order, two-digit years, hour 25 and a plain word.
    for (const char* text : {"31/02/2024", "29/02/2023", "2024/09/05", "05/09/24", "05/09/2024 25:00", "amanhã"}) {
        EXPECT_THAT(c.errorOf(kInsertData, {4, QString::fromUtf8(text)}).toStdString(),
                    ::testing::HasSubstr("invalid date"))
            << text;
    }
}

// Text bound as a parameter is kept exactly, with its accent and quotes.
TEST_F(ClausulaInTest, CaracterIsStoredAsGivenAndListsFilterByNumber) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    c.exec(kInsertCaracter, {5, QStringLiteral("Açougue 'central'")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CARACTER FROM temp.clausula_in WHERE CHAVE = 5")),
              QStringLiteral("Açougue 'central'"));

    // An integer column meets the list's numbers, as in the report's filter.
    c.exec(QStringLiteral("INSERT INTO korva_ven.produto VALUES (1, 1001, 'A'), (2, 1002, 'B'), (3, 1003, 'C')"));
    c.exec(kInsertNumero, {1, QStringLiteral("1001")});
    // "1003,0" becomes 1003.0, and the integer column 1003 matches it inside IN, so codes 1001 and
    // 1003 are selected and 1002 is not.
    c.exec(kInsertNumero, {1, QStringLiteral("1003,0")});
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT group_concat(codigo_produto) FROM korva_ven.produto PR"
                                " WHERE PR.CODIGO_PRODUTO IN (SELECT NUMERO FROM temp.clausula_in WHERE CHAVE = 1)")),
        QStringLiteral("1001,1003"));
}

} // namespace
} // namespace korva::schema::test
