/*
 * Tests Variant, a tagged value whose kind() tells which alternative it holds, along with its
 * conversions. Text conversions take a FormatSettings. commaDecimal sets comma decimals, dot
 * thousands and day/month/year dates, so the expected strings follow that layout. Conversions that
 * cannot be exact, or that have no meaning for the kind, throw EConvertError instead of returning
 * a value.
 */
#include "platform/exception.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

using korva::DateTime;
using korva::EConvertError;
using korva::FormatSettings;
using korva::Variant;
using Kind = Variant::Kind;

namespace {

// Settings for a comma-decimal locale, used by the text, float and date tests.
FormatSettings commaDecimal() {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    return fs;
}

struct TextCase {
    const char* name;
    Variant value;
    Kind kind;
    const char* text;
};

} // namespace

TEST(Variant, EachKindKeepsItsKindAndGivesItsTextForm) {
    const FormatSettings fs = commaDecimal();
    // Doubles print with at most 15 significant digits and switch to exponent form for large
    // values ("1,5E20"). Currency rounds to four places, so 10.12345 becomes "10,1235". A date at
    // midnight prints without its time.
    const TextCase cases[] = {
        {"smallint", Variant::fromSmallInt(-12), Kind::SmallInt, "-12"},
        {"integer", Variant::fromInteger(2147483647), Kind::Integer, "2147483647"},
        {"byte", Variant::fromByte(255), Kind::Byte, "255"},
        {"double whole", Variant::fromDouble(1234.0), Kind::Double, "1234"},
        {"double fraction", Variant::fromDouble(0.5), Kind::Double, "0,5"},
        {"double 15 digits", Variant::fromDouble(1.0 / 3.0), Kind::Double, "0,333333333333333"},
        {"double large", Variant::fromDouble(1.5e20), Kind::Double, "1,5E20"},
        {"single", Variant::fromSingle(2.5f), Kind::Single, "2,5"},
        {"currency", Variant::fromCurrency(10.12345), Kind::Currency, "10,1235"},
        {"date midnight", Variant::fromDateTime(DateTime::fromDate(2024, 3, 5)), Kind::Date, "05/03/2024"},
        {"date with time", Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 14, 7, 9)), Kind::Date,
         "05/03/2024 14:07:09"},
        {"ansi string", Variant::fromString(QStringLiteral("NF 12")), Kind::String, "NF 12"},
        {"unicode string", Variant::fromUString(QStringLiteral("São")), Kind::UString, "São"},
        {"empty", Variant(), Kind::Empty, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.kind(), c.kind);
        EXPECT_EQ(c.value.toText(fs), QString::fromUtf8(c.text));
    }
}

TEST(Variant, KindsWithoutTextFormThrowInsteadOfGuessing) {
    // Null, object, error and array kinds have neither a text form nor an integer form.
    const Variant values[] = {Variant::null(), Variant::fromObject(Kind::Dispatch), Variant::fromObject(Kind::Unknown),
                              Variant::fromError(5), Variant::fromArray({Variant::fromInteger(1)})};
    for (const auto& v : values) {
        SCOPED_TRACE(Variant::kindName(v.kind()).toStdString());
        EXPECT_THROW(v.toText(), EConvertError);
        EXPECT_THROW(v.toInteger(), EConvertError);
    }
}

TEST(Variant, IntegerConversionIsExact) {
    EXPECT_EQ(Variant::fromDouble(42.0).toInteger(), 42);
    // Surrounding spaces are trimmed. Any other non-digit, empty text, a fraction, UINT64_MAX
    // (beyond the signed range) or a boolean throws.
    EXPECT_EQ(Variant::fromString(QStringLiteral(" 17 ")).toInteger(), 17);
    EXPECT_EQ(Variant::fromInt64(-9000000000LL).toInteger(), -9000000000LL);
    EXPECT_THROW(Variant::fromDouble(1.5).toInteger(), EConvertError);
    EXPECT_THROW(Variant::fromString(QStringLiteral("12a")).toInteger(), EConvertError);
    EXPECT_THROW(Variant::fromString(QString()).toInteger(), EConvertError);
    EXPECT_THROW(Variant::fromUInt64(UINT64_MAX).toInteger(), EConvertError);
    EXPECT_THROW(Variant::fromBool(true).toInteger(), EConvertError);
}

TEST(Variant, FloatFromTextFollowsTheDecimalSeparator) {
    const FormatSettings fs = commaDecimal();
    EXPECT_DOUBLE_EQ(Variant::fromString(QStringLiteral("1,25")).toFloat(fs), 1.25);
    // With a comma as decimal separator, "1.25" fails, and "1.000,5" fails as well, since the
    // thousand separator is not accepted when parsing.
    EXPECT_THROW(Variant::fromString(QStringLiteral("1.25")).toFloat(fs), EConvertError);
    EXPECT_THROW(Variant::fromString(QStringLiteral("1.000,5")).toFloat(fs), EConvertError);
    EXPECT_THROW(Variant::fromString(QStringLiteral("abc")).toFloat(fs), EConvertError);
}

TEST(Variant, DateTimeFromTextUsesTheShortDateOrIso) {
    const FormatSettings fs = commaDecimal();
    EXPECT_EQ(Variant::fromString(QStringLiteral("31/12/2023")).toDateTime(fs), DateTime::fromDate(2023, 12, 31));
    // Text that does not match the short date format is read as an ISO date-time.
    EXPECT_EQ(Variant::fromString(QStringLiteral("2023-12-31 10:00:00")).toDateTime(fs),
              DateTime::fromParts(2023, 12, 31, 10, 0, 0));
    // 31 February is rejected rather than rolled over into March.
    EXPECT_THROW(Variant::fromString(QStringLiteral("31/02/2023")).toDateTime(fs), EConvertError);
    EXPECT_THROW(Variant::null().toDateTime(fs), EConvertError);
}

TEST(Variant, ByReferenceReadsThroughToItsTarget) {
    auto target = std::make_shared<Variant>(Variant::fromInteger(7));
    // The byRef variant shares its target through the shared_ptr. Reads convert the target's
    // value, while kind() reports ByRef itself.
    const Variant ref = Variant::byRef(target);
    EXPECT_EQ(ref.kind(), Kind::ByRef);
    EXPECT_EQ(ref.toInteger(), 7);
}
