/*
 * Checks that formatNumber renders a double through a digit pattern, with the decimal and thousand
 * separators taken from a FormatSettings. Checks that formatValue chooses how to render a value by
 * the Variant's kind. Each case calls one of these with fixed inputs and compares whole strings.
 * The expected strings therefore record the rounding, grouping and separator placement the
 * formatter must keep.
 */
#include "platform/report/display_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korva;
using namespace korva::report;

namespace {

// Comma for decimals and dot for thousands. The expected strings show the pattern's ',' and '.'
// are mapped to these separators, not copied: "#,##0.000" applied to 1234567.891 gives
// "1.234.567,891".
FormatSettings brazilian() {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    return fs;
}

// One row of the table below: the input value, the pattern in its own notation, and the exact
// output expected.
struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

} // namespace

TEST(DisplayFormat, NumberPatterns) {
    const FormatSettings fs = brazilian();
    const NumberCase cases[] = {
        {1234567.891, "#,##0.000", "1.234.567,891"},
        {0, "#,##0.000", "0,000"},
        {-1234.5, "#,##0.000", "-1.234,500"},
        {999.9996, "#,##0.000", "1.000,000"}, // rounding carries into a new group
        {2.0005, "#,##0.000", "2,001"},       // half away from zero despite binary storage
        {-2.0005, "#,##0.000", "-2,001"},
        {-0.0004, "#,##0.000", "0,000"}, // no "-0,000"
        {1234.5, "0.00", "1234,50"},
        {1234.5, "#,##0", "1.235"},
        {0.5, "#.##", ",5"},
        {12.1, "0.0#", "12,1"},
        {99876543210987.5, "#,##0.000", "99.876.543.210.987,500"}, // no digits the value does not hold
        {0.0005, "#,##0.000", "0,001"},
        {9.9995, "0.000", "10,000"},
        {1e20, "#,##0", "100.000.000.000.000.000.000"},
    };
    // All cases share one assertion, so the streamed value and pattern identify which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern), fs), QString::fromLatin1(c.expected))
            << c.value << " with " << c.pattern;
}

// Infinity and NaN are expected as plain "inf" and "nan", ignoring the pattern. A pattern with 200
// fraction places expects 1.5 padded to all 200 places, so nothing may cap the number of fraction
// digits.
TEST(DisplayFormat, NumbersOutsideTheUsualRange) {
    const FormatSettings fs = brazilian();
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), QStringLiteral("#,##0.000"), fs),
              QStringLiteral("inf"));
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#,##0.000"), fs),
              QStringLiteral("nan"));
    EXPECT_EQ(formatNumber(1.5, QStringLiteral("0.") + QString(200, u'0'), fs),
              QStringLiteral("1,5") + QString(199, u'0'));
}

// The same pattern with the separators swapped gives US-style grouping, showing the pattern alone
// does not fix them.
TEST(DisplayFormat, SeparatorsComeFromTheSettings) {
    FormatSettings us;
    us.decimalSeparator = u'.';
    us.thousandSeparator = u',';
    EXPECT_EQ(formatNumber(1234567.5, QStringLiteral("#,##0.000"), us), QStringLiteral("1,234,567.500"));
}

// A null gives an empty string. A DateTime reads the pattern as a date mask in either letter case,
// with "nn" as minutes. An integer is formatted like a double. A string ignores a numeric pattern.
// An empty pattern on a double still uses the settings' decimal separator.
TEST(DisplayFormat, ValuesByKind) {
    const FormatSettings fs = brazilian();
    const DateTime when = DateTime::fromParts(2024, 3, 5, 14, 7, 0);
    EXPECT_EQ(formatValue(Variant::null(), QStringLiteral("#,##0.000"), fs), QString());
    EXPECT_EQ(formatValue(Variant::fromDateTime(when), QStringLiteral("DD/MM/YYYY"), fs), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formatValue(Variant::fromDateTime(when), QStringLiteral("dd/mm/yyyy hh:nn"), fs),
              QStringLiteral("05/03/2024 14:07"));
    EXPECT_EQ(formatValue(Variant::fromInteger(1500), QStringLiteral("#,##0.000"), fs), QStringLiteral("1.500,000"));
    EXPECT_EQ(formatValue(Variant::fromUString(QStringLiteral("abc")), QStringLiteral("#,##0"), fs),
              QStringLiteral("abc"));
    EXPECT_EQ(formatValue(Variant::fromDouble(2.5), QString(), fs), QStringLiteral("2,5"));
}
