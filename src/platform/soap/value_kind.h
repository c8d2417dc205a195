#pragma once

#include <QString>

#include <cstdint>

namespace korva::soap {

// What an element, a parameter or an array item holds.
enum class ValueKind : std::uint8_t {
    Text,
    WideText,
    Integer, // 32-bit
    Int64,
    SmallInt, // 16-bit
    Byte,
    Double,
    Boolean,
    Decimal,  // TXSDecimal object
    DateTime, // TXSDateTime object
    Enumeration,
    Object, // remotable object
    Array,
    XmlDocument,
    Variant,
};

// The XML Schema name of a scalar kind ("string", "int", "dateTime" ...);
// empty for objects, arrays and enumerations.
QString xsdTypeName(ValueKind kind);

} // namespace korva::soap
