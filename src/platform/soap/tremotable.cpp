/*
 * Implements remotable object instances. The constructor gives each field its kind's default and
 * clears every specified flag. setValue checks a new value against the property's kind, object
 * class, array type and enumeration range before storing it. The destructor frees what the fields
 * hold, and name lookups throw for unknown names.
 */
#include "tremotable.h"

#include "remotable_array.h"
#include "txs_date_time.h"
#include "txs_decimal.h"

#include "platform/exception.h"

namespace korva::soap {

// Pointer kinds default to a null pointer of the exact type, so the variant already holds the
// alternative that matches the kind.
Value TRemotable::defaultValue(const PropertyInfo& property) {
    switch (property.kind) {
    case ValueKind::Text:
    case ValueKind::WideText: return QString();
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::SmallInt:
    case ValueKind::Byte: return std::int64_t{0};
    case ValueKind::Double: return 0.0;
    case ValueKind::Boolean: return false;
    case ValueKind::Decimal: return static_cast<TXSDecimal*>(nullptr);
    case ValueKind::DateTime: return static_cast<TXSDateTime*>(nullptr);
    case ValueKind::Enumeration: return EnumValue{};
    case ValueKind::Object: return static_cast<TRemotable*>(nullptr);
    case ValueKind::Array: return static_cast<RemotableArray*>(nullptr);
    case ValueKind::XmlDocument: return XmlDocumentRef();
    case ValueKind::Variant: return korva::Variant();
    }
    // Reached only for a kind outside the enumerators; the field then holds std::monostate.
    return {};
}

TRemotable::TRemotable(const RemotableClass& cls) : class_(&cls) {
    const auto& props = cls.properties();
    fields_.reserve(props.size());
    for (const PropertyInfo& p : props) fields_.push_back(defaultValue(p));
    specified_.assign(props.size(), false);
}

TRemotable::~TRemotable() {
    for (Value& field : fields_) freeValue(field);
}

int TRemotable::indexOf(const QString& name) const {
    const int index = class_->indexOf(name);
    if (index < 0) throw Exception(QStringLiteral("%1 has no property %2").arg(class_->className(), name));
    return index;
}

// Every check runs before the assignment, so a throw leaves both the field and its flag unchanged.
void TRemotable::setValue(int index, Value v) {
    const PropertyInfo& p = class_->properties().at(static_cast<std::size_t>(index));
    if (!valueFitsKind(v, p.kind))
        throw Exception(QStringLiteral("Value of the wrong kind for %1.%2").arg(class_->className(), p.name));
    // A null object passes; a non-null one must be of the declared class or derive from it.
    if (auto* object = std::get_if<TRemotable*>(&v);
        object && *object && p.objectClass && !(*object)->remotableClass().inheritsFrom(p.objectClass))
        throw Exception(
            QStringLiteral("%1.%2 holds %3, not %4")
                .arg(class_->className(), p.name, p.objectClass->className(), (*object)->remotableClass().className()));
    // Array types are compared by TypeInfo identity, not by name.
    if (auto* array = std::get_if<RemotableArray*>(&v); array && *array && p.type && &(*array)->type() != p.type)
        throw Exception(QStringLiteral("%1.%2 holds an array %3, not %4")
                            .arg(class_->className(), p.name, p.type->typeName, (*array)->type().typeName));
    // With a three-member type, valid ordinals are 0 to 2, so ordinal 3 throws.
    if (auto* e = std::get_if<EnumValue>(&v); e && p.type && (e->ordinal < 0 || e->ordinal >= p.type->members.size()))
        throw Exception(QStringLiteral("%1 is no member of %2").arg(e->ordinal).arg(p.type->typeName));
    fields_[static_cast<std::size_t>(index)] = std::move(v);
    // Only optional properties track assignment; for the others the flag stays false, and stored
    // does not read it.
    if (p.isOptional()) specified_[static_cast<std::size_t>(index)] = true;
}

bool TRemotable::stored(int index) const {
    const PropertyInfo& p = class_->properties().at(static_cast<std::size_t>(index));
    return !p.isOptional() || specified_.at(static_cast<std::size_t>(index));
}

} // namespace korva::soap
