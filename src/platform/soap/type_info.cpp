/*
 * Maps scalar value kinds to XML Schema type names, and gives an array property's item element
 * name.
 */
#include "type_info.h"

namespace korva::soap {

QString xsdTypeName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Text:
    case ValueKind::WideText: return QStringLiteral("string");
    case ValueKind::Integer: return QStringLiteral("int");
    case ValueKind::Int64: return QStringLiteral("long");
    case ValueKind::SmallInt: return QStringLiteral("short");
    case ValueKind::Byte: return QStringLiteral("unsignedByte");
    case ValueKind::Double: return QStringLiteral("double");
    case ValueKind::Boolean: return QStringLiteral("boolean");
    case ValueKind::Decimal: return QStringLiteral("decimal");
    case ValueKind::DateTime: return QStringLiteral("dateTime");
    // A variant maps to anyType, while documents, enumerations, objects and arrays fall through to
    // an empty name.
    case ValueKind::Variant: return QStringLiteral("anyType");
    case ValueKind::XmlDocument:
    case ValueKind::Enumeration:
    case ValueKind::Object:
    case ValueKind::Array: break;
    }
    return {};
}

// Empty when the property has no TypeInfo attached.
QString PropertyInfo::arrayItemName() const { return type ? type->itemName : QString(); }

} // namespace korva::soap
