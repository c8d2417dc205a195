/*
 * A Variant is a tagged value: a Kind plus a payload holding an int64, uint64, double, bool,
 * QString, shared array or shared target. The factories widen the signed and small unsigned
 * integer kinds to int64, keep UInt64 unsigned, store Single, Double and Date as double, and store
 * Currency as scaled int64. Each to-conversion switches on the kind, reads the payload that kind's
 * factory stored, follows ByRef to its target, and throws EConvertError for kinds it does not
 * accept.
 */
#include "variant.h"

#include "exception.h"

#include <cmath>
#include <limits>

namespace korva {

// Two Nulls carry the same default payload, so they compare equal.
Variant Variant::null() { return {Kind::Null, {}}; }
Variant Variant::fromSmallInt(std::int16_t v) { return {Kind::SmallInt, std::int64_t{v}}; }
Variant Variant::fromInteger(std::int32_t v) { return {Kind::Integer, std::int64_t{v}}; }
// The float is widened to double, so Single and Double read alike everywhere; only the precision
// passed in toText tells them apart.
Variant Variant::fromSingle(float v) { return {Kind::Single, double{v}}; }
Variant Variant::fromDouble(double v) { return {Kind::Double, v}; }
// Currency is fixed point: the payload counts ten-thousandths.
Variant Variant::fromCurrency(double v) { return {Kind::Currency, std::llround(v * 10000.0)}; }
// The date is kept as its day count, which is also what toFloat returns for a Date.
Variant Variant::fromDateTime(DateTime v) { return {Kind::Date, v.days()}; }
Variant Variant::fromOleStr(const QString& v) { return {Kind::OleStr, v}; }
// Dispatch and Unknown are the only object kinds. fromObject(Kind::Integer) throws "Not an object
// kind: Integer", and object variants carry no payload.
Variant Variant::fromObject(Kind objectKind) {
    if (objectKind != Kind::Dispatch && objectKind != Kind::Unknown)
        throw EConvertError(QStringLiteral("Not an object kind: %1").arg(kindName(objectKind)));
    return {objectKind, {}};
}
Variant Variant::fromError(std::int32_t code) { return {Kind::Error, std::int64_t{code}}; }
Variant Variant::fromBool(bool v) { return {Kind::Boolean, v}; }
Variant Variant::fromShortInt(std::int8_t v) { return {Kind::ShortInt, std::int64_t{v}}; }
Variant Variant::fromByte(std::uint8_t v) { return {Kind::Byte, std::int64_t{v}}; }
Variant Variant::fromWord(std::uint16_t v) { return {Kind::Word, std::int64_t{v}}; }
Variant Variant::fromLongWord(std::uint32_t v) { return {Kind::LongWord, std::int64_t{v}}; }
Variant Variant::fromInt64(std::int64_t v) { return {Kind::Int64, v}; }
// Only UInt64 keeps an unsigned payload, so values above the int64 range stay exact.
Variant Variant::fromUInt64(std::uint64_t v) { return {Kind::UInt64, v}; }
Variant Variant::fromString(const QString& v) { return {Kind::String, v}; }
Variant Variant::fromUString(const QString& v) { return {Kind::UString, v}; }
// Array and ByRef hold shared_ptr storage, so copies of the Variant share the vector or the
// target.
Variant Variant::fromArray(std::vector<Variant> items) {
    return {Kind::Array, std::make_shared<std::vector<Variant>>(std::move(items))};
}
Variant Variant::byRef(std::shared_ptr<Variant> target) { return {Kind::ByRef, std::move(target)}; }

// Date and Boolean are not numeric here, although toFloat accepts a Date.
bool Variant::isNumeric() const {
    switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64:
    case Kind::UInt64: return true;
    default: return false;
    }
}

bool Variant::isString() const { return kind_ == Kind::String || kind_ == Kind::UString || kind_ == Kind::OleStr; }

QString Variant::kindName(Kind kind) {
    switch (kind) {
    case Kind::Empty: return QStringLiteral("Empty");
    case Kind::Null: return QStringLiteral("Null");
    case Kind::SmallInt: return QStringLiteral("SmallInt");
    case Kind::Integer: return QStringLiteral("Integer");
    case Kind::Single: return QStringLiteral("Single");
    case Kind::Double: return QStringLiteral("Double");
    case Kind::Currency: return QStringLiteral("Currency");
    case Kind::Date: return QStringLiteral("Date");
    case Kind::OleStr: return QStringLiteral("OleStr");
    case Kind::Dispatch: return QStringLiteral("Dispatch");
    case Kind::Error: return QStringLiteral("Error");
    case Kind::Boolean: return QStringLiteral("Boolean");
    case Kind::Unknown: return QStringLiteral("Unknown");
    case Kind::ShortInt: return QStringLiteral("ShortInt");
    case Kind::Byte: return QStringLiteral("Byte");
    case Kind::Word: return QStringLiteral("Word");
    case Kind::LongWord: return QStringLiteral("LongWord");
    case Kind::Int64: return QStringLiteral("Int64");
    case Kind::UInt64: return QStringLiteral("UInt64");
    case Kind::String: return QStringLiteral("String");
    // UString is reported as "UnicodeString", the name that conversion errors show.
    case Kind::UString: return QStringLiteral("UnicodeString");
    case Kind::Array: return QStringLiteral("Array");
    case Kind::ByRef: return QStringLiteral("ByRef");
    }
    // Reached only for a value outside the enumerators, since every enumerator returns above.
    return QStringLiteral("?");
}

// Always throws, which lets the conversions' default cases end without a return. Boolean to
// Integer reads "Could not convert variant of type (Boolean) into type (Integer)".
void Variant::cannotConvert(const char* target) const {
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(kindName(kind_), QString::fromLatin1(target)));
}

// Empty gives empty text, while Null, Error, Dispatch, Unknown and Array reach the default case
// and throw.
QString Variant::toText(const FormatSettings& fs) const {
    switch (kind_) {
    case Kind::Empty: return {};
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64: return QString::number(std::get<std::int64_t>(payload_));
    case Kind::UInt64: return QString::number(std::get<std::uint64_t>(payload_));
    // Single is formatted with precision 7 and Double with 15, though both payloads are doubles.
    case Kind::Single: return formatFloatGeneral(std::get<double>(payload_), fs, 7);
    case Kind::Double: return formatFloatGeneral(std::get<double>(payload_), fs, 15);
    // The text is built from integer ten-thousandths, not from a double. For -12500 the magnitude
    // is 12500, the whole part is "1", and the fraction "2500" is trimmed to "25", giving "-1.25"
    // with a point separator. For 30000 the fraction trims to nothing, giving "3".
    case Kind::Currency: {
        const std::int64_t units = std::get<std::int64_t>(payload_);
        // Negating in unsigned arithmetic keeps the smallest int64 from overflowing.
        const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : units;
        QString text = QString::number(magnitude / 10000);
        // Padding keeps leading zeros: 500 units become "0500" and then "05", so 0.05 does not
        // show as 0.5.
        QString fraction = QString::number(magnitude % 10000).rightJustified(4, u'0');
        while (fraction.endsWith(u'0')) fraction.chop(1);
        if (!fraction.isEmpty()) text += fs.decimalSeparator + fraction;
        return units < 0 ? u'-' + text : text;
    }
    case Kind::Date: return dateTimeToStr(DateTime(std::get<double>(payload_)), fs);
    case Kind::Boolean: return std::get<bool>(payload_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::String:
    case Kind::UString:
    case Kind::OleStr: return std::get<QString>(payload_);
    // A ByRef converts its target, following chained references down to a value.
    case Kind::ByRef: return std::get<std::shared_ptr<Variant>>(payload_)->toText(fs);
    default: cannotConvert("String");
    }
}

// This conversion never rounds: a fractional part or a value outside int64 throws.
std::int64_t Variant::toInteger() const {
    switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64: return std::get<std::int64_t>(payload_);
    case Kind::UInt64: {
        const auto v = std::get<std::uint64_t>(payload_);
        // For example, 2^63 is refused rather than wrapping to a negative value.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) cannotConvert("Int64");
        return static_cast<std::int64_t>(v);
    }
    case Kind::Currency: {
        const std::int64_t units = std::get<std::int64_t>(payload_);
        // Currency must be whole: 30000 gives 3, while 12500 throws.
        if (units % 10000 != 0) cannotConvert("Integer");
        return units / 10000;
    }
    case Kind::Single:
    case Kind::Double: {
        const double v = std::get<double>(payload_);
        // NaN, infinities and fractions are refused, so 3.0 gives 3 and 3.5 throws. The bound on
        // the magnitude keeps the cast below the int64 limit.
        if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 9.2e18) cannotConvert("Integer");
        return static_cast<std::int64_t>(v);
    }
    case Kind::String:
    case Kind::UString:
    case Kind::OleStr: {
        bool ok = false;
        // Surrounding blanks are dropped and base 10 is forced: " 42 " gives 42, while "4.2" or
        // "0x10" fails. The error message quotes the untrimmed text.
        const qlonglong v = std::get<QString>(payload_).trimmed().toLongLong(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(std::get<QString>(payload_)));
        return v;
    }
    case Kind::ByRef: return std::get<std::shared_ptr<Variant>>(payload_)->toInteger();
    default: cannotConvert("Integer");
    }
}

double Variant::toFloat(const FormatSettings& fs) const {
    switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64: return static_cast<double>(std::get<std::int64_t>(payload_));
    case Kind::UInt64: return static_cast<double>(std::get<std::uint64_t>(payload_));
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return std::get<double>(payload_);
    // Currency units are scaled back, so 12500 gives 1.25.
    case Kind::Currency: return static_cast<double>(std::get<std::int64_t>(payload_)) / 10000.0;
    case Kind::String:
    case Kind::UString:
    case Kind::OleStr: return strToFloat(std::get<QString>(payload_), fs);
    case Kind::ByRef: return std::get<std::shared_ptr<Variant>>(payload_)->toFloat(fs);
    default: cannotConvert("Double");
    }
}

// Numbers are read as day counts; UInt64, Boolean and the non-value kinds throw.
DateTime Variant::toDateTime(const FormatSettings& fs) const {
    switch (kind_) {
    case Kind::Date:
    case Kind::Single:
    case Kind::Double: return DateTime(std::get<double>(payload_));
    case Kind::Currency: return DateTime(toFloat(fs));
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64: return DateTime(static_cast<double>(std::get<std::int64_t>(payload_)));
    case Kind::String:
    case Kind::UString:
    case Kind::OleStr: {
        const QString& s = std::get<QString>(payload_);
        // The form set by fs is tried first. Only when it throws EConvertError is the ISO form
        // tried, and that attempt's result or exception is passed on as is.
        try {
            return strToDateTime(s, fs);
        } catch (const EConvertError&) { return DateTime::fromIso(s); }
    }
    case Kind::ByRef: return std::get<std::shared_ptr<Variant>>(payload_)->toDateTime(fs);
    default: cannotConvert("Date");
    }
}

// Only a Boolean, directly or through ByRef, converts; numbers and strings such as "True" throw.
bool Variant::toBool() const {
    if (kind_ == Kind::Boolean) return std::get<bool>(payload_);
    if (kind_ == Kind::ByRef) return std::get<std::shared_ptr<Variant>>(payload_)->toBool();
    cannotConvert("Boolean");
}

bool Variant::operator==(const Variant& other) const {
    // Different kinds are never equal, so 1 as Integer differs from 1 as Int64.
    if (kind_ != other.kind_) return false;
    // Arrays compare element by element and references compare their targets, so separate vectors
    // with equal items are equal.
    if (kind_ == Kind::Array)
        return *std::get<std::shared_ptr<std::vector<Variant>>>(payload_) ==
               *std::get<std::shared_ptr<std::vector<Variant>>>(other.payload_);
    if (kind_ == Kind::ByRef)
        return *std::get<std::shared_ptr<Variant>>(payload_) == *std::get<std::shared_ptr<Variant>>(other.payload_);
    // With the kinds equal, this compares the stored values themselves, such as the Currency
    // units.
    return payload_ == other.payload_;
}

} // namespace korva
