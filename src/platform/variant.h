#pragma once

#include "date_time.h"
#include "format_settings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace korva {

// A value of variable kind. The kinds are those of the original platform's
// variants, because callers decide by kind what a value means (a filter list,
// for one, accepts some kinds and rejects the rest). Conversions never guess:
// a value that does not convert exactly throws EConvertError naming both kinds.
class Variant {
public:
    enum class Kind : std::uint8_t {
        Empty,    // never assigned
        Null,     // the database null
        SmallInt, // 16-bit signed
        Integer,  // 32-bit signed
        Single,   // single-precision float
        Double,   // double-precision float
        Currency, // fixed point, four decimals
        Date,     // date-time
        OleStr,   // wide OLE string
        Dispatch, // object (automation)
        Error,    // error code
        Boolean,
        Unknown,  // object (interface)
        ShortInt, // 8-bit signed
        Byte,     // 8-bit unsigned
        Word,     // 16-bit unsigned
        LongWord, // 32-bit unsigned
        Int64,
        UInt64,
        String,  // 8-bit character string
        UString, // Unicode string
        Array,
        ByRef,
    };

    Variant() = default; // Empty
    static Variant null();
    static Variant fromSmallInt(std::int16_t v);
    static Variant fromInteger(std::int32_t v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    static Variant fromCurrency(double v); // rounded to four decimals
    static Variant fromDateTime(DateTime v);
    static Variant fromOleStr(const QString& v);
    static Variant fromObject(Kind objectKind); // Dispatch or Unknown, no payload
    static Variant fromError(std::int32_t code);
    static Variant fromBool(bool v);
    static Variant fromShortInt(std::int8_t v);
    static Variant fromByte(std::uint8_t v);
    static Variant fromWord(std::uint16_t v);
    static Variant fromLongWord(std::uint32_t v);
    static Variant fromInt64(std::int64_t v);
    static Variant fromUInt64(std::uint64_t v);
    static Variant fromString(const QString& v);  // 8-bit string kind
    static Variant fromUString(const QString& v); // Unicode string kind
    static Variant fromArray(std::vector<Variant> items);
    static Variant byRef(std::shared_ptr<Variant> target);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumeric() const;
    bool isString() const;
    static QString kindName(Kind kind);

    // Text form: integers in decimal, floats in general notation (15 digits)
    // with the given decimal separator, currency the same with up to four
    // decimals, dates as short date plus time unless midnight, strings as
    // they are, Empty as "". Null, objects, arrays and errors throw.
    QString toText(const FormatSettings& fs = moduleFormatSettings()) const;
    std::int64_t toInteger() const;
    double toFloat(const FormatSettings& fs = moduleFormatSettings()) const;
    DateTime toDateTime(const FormatSettings& fs = moduleFormatSettings()) const;
    bool toBool() const;

    bool operator==(const Variant& other) const;

private:
    using Payload = std::variant<std::monostate, std::int64_t, std::uint64_t, double, bool, QString,
                                 std::shared_ptr<std::vector<Variant>>, std::shared_ptr<Variant>>;
    Variant(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}
    [[noreturn]] void cannotConvert(const char* target) const;

    Kind kind_ = Kind::Empty;
    Payload payload_;
};

} // namespace korva
