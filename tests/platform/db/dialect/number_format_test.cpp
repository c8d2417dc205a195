/*
 * Checks Oracle-style number formatting twice: directly through formatOracleNumber, and inside SQL
 * through the oracle_to_char function that registerOracleBuiltins installs in a SqliteFixture. The
 * first two tests are table-driven and compare the returned text with the expected text. The last
 * two run SQL through the fixture and check both results and errors.
 */
#include "platform/db/dialect/number_format.h"
#include "platform/db/dialect/sqlite_builtins.h"
#include "sqlite_fixture.h"

#include <gtest/gtest.h>

namespace korva::dialect::test {
namespace {

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

// Each mask reserves one leading place for the sign. Rounding goes half away from zero: 1.5 with
// "09" gives " 02" and -1.5 gives "-02". When the value does not fit, the whole width is filled
// with '#': 100 needs three digits but "09" has two, so the result is "###". Likewise 9.999 rounds
// to 10.00, which overflows "9.99", giving five '#' (four mask characters plus the sign place).
TEST(OracleNumberFormat, MasksGiveOraclesText) {
    const MaskCase cases[] = {
        {1, "09", " 01"},         {-1, "09", "-01"},
        {0, "09", " 00"},         {1.5, "09", " 02"},
        {-1.5, "09", "-02"},      {100, "09", "###"},
        {0, "99", "  0"},         {7, "99", "  7"},
        {-7, "99", " -7"},        {1234.5, "9,999.99", " 1,234.50"},
        {12, "9,999", "    12"},  {1.005, "9.99", " 1.01"},
        {0.5, "90.9", "  0.5"},   {0.5, "99.9", "   .5"},
        {1, "FM09", "01"},        {1.5, "FM99.99", "1.5"},
        {-5, "S99", " -5"},       {5, "S99", " +5"},
        {5, "99MI", " 5 "},       {-5, "99MI", " 5-"},
        {9.999, "9.99", "#####"},
    };
    // Streaming the value and mask labels whichever case failed.
    for (const MaskCase& c : cases)
        EXPECT_EQ(formatOracleNumber(c.value, c.mask), std::optional<std::string>(c.expected))
            << c.value << " with " << c.mask;
}

TEST(OracleNumberFormat, IntegersKeepEveryDigitAndOtherMasksAreRefused) {
    // 2^53 + 1 cannot be held exactly by a double, so only the int64 overload can print every
    // digit.
    EXPECT_EQ(formatOracleNumber(std::int64_t{9007199254740993}, "9999999999999999"),
              std::optional<std::string>(" 9007199254740993"));
    // Masks outside the supported set return nullopt instead of text: a currency sign, a hex
    // digit, an empty mask, a bare FM, scientific notation and a date mask.
    for (const char* mask : {"L99", "9X", "", "FM", "99EEEE", "DD/MM/YYYY"})
        EXPECT_EQ(formatOracleNumber(1.0, mask), std::nullopt) << mask;
}

TEST(OracleBuiltins, ToCharOnSqlite) {
    SqliteFixture db;
    Statement select{Statement::Kind::Query,
                     "SELECT oracle_to_char(1, '09'), oracle_to_char(-1, '09'), oracle_to_char(NULL, '09'), "
                     "oracle_to_char('12', '0999'), oracle_to_char(0.5), oracle_to_char(3), oracle_to_char('x')",
                     {}};
    // A NULL input gives SQL NULL, which the fixture shows as "NULL". Text that reads as a number
    // is formatted like a number. Without a mask, 0.5 prints as ".5" with no leading zero.
    EXPECT_EQ(db.run(select), (Rows{{" 01", "-01", "NULL", " 0012", ".5", "3", "x"}}));
    Statement text{Statement::Kind::Query, "SELECT oracle_to_char('abc', '09')", {}};
    // Non-numeric text under a mask, and a refused mask, both make the SQL step fail, and run
    // turns that failure into std::runtime_error.
    EXPECT_THROW(db.run(text), std::runtime_error);
    Statement mask{Statement::Kind::Query, "SELECT oracle_to_char(1, 'L99')", {}};
    EXPECT_THROW(db.run(mask), std::runtime_error);
}

TEST(OracleBuiltins, DoubleQuotedNamesAreAlwaysIdentifiers) {
    SqliteFixture db;
    db.exec("CREATE TABLE main.t (descricao text); INSERT INTO t VALUES ('Carne')");
    // The quoted alias must resolve to the subquery's column, so the outer WHERE filters on it.
    EXPECT_EQ(db.translateAndRun("SELECT * FROM (SELECT descricao \"Descrição\" FROM t) WHERE \"Descrição\" LIKE 'C%'"),
              Rows{{"Carne"}});
    // A misspelt column must not become the string 'Descricao'.
    EXPECT_THROW(
        db.translateAndRun("SELECT * FROM (SELECT descricao \"Descrição\" FROM t) WHERE \"Descricao\" LIKE 'D%'"),
        std::runtime_error);
}

} // namespace
} // namespace korva::dialect::test
