/*
 * Checks item values against the item kind and item class declared by an array type, stores them,
 * and deletes object items when the array ends. valueFitsKind maps each ValueKind to the one Value
 * alternative that carries it. append uses valueFitsKind first, then checks the class of any
 * non-null object item against the type's item class.
 */
#include "remotable_array.h"

#include "tremotable.h"

#include "platform/exception.h"

namespace korva::soap {

bool valueFitsKind(const Value& value, ValueKind kind) {
    switch (kind) {
    case ValueKind::Text:
    case ValueKind::WideText: return std::holds_alternative<QString>(value);
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::SmallInt:
    // Every integer kind, Byte included, is carried as std::int64_t.
    case ValueKind::Byte: return std::holds_alternative<std::int64_t>(value);
    case ValueKind::Double: return std::holds_alternative<double>(value);
    case ValueKind::Boolean: return std::holds_alternative<bool>(value);
    case ValueKind::Decimal: return std::holds_alternative<TXSDecimal*>(value);
    case ValueKind::DateTime: return std::holds_alternative<TXSDateTime*>(value);
    case ValueKind::Enumeration: return std::holds_alternative<EnumValue>(value);
    case ValueKind::Object: return std::holds_alternative<TRemotable*>(value);
    case ValueKind::Array: return std::holds_alternative<RemotableArray*>(value);
    case ValueKind::XmlDocument: return std::holds_alternative<XmlDocumentRef>(value);
    case ValueKind::Variant: return std::holds_alternative<korva::Variant>(value);
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

RemotableArray::~RemotableArray() {
    for (Value& slot : items_) {
        if (auto* object = std::get_if<TRemotable*>(&slot)) {
            TRemotable* item = *object;
            *object = nullptr;
            delete item;
        }
    }
}

// Both checks run before the push, so on a throw the array has not taken the item and the caller
// still owns it.
void RemotableArray::append(Value item) {
    if (!valueFitsKind(item, type_->itemKind))
        throw Exception(QStringLiteral("Item of the wrong kind for array %1").arg(type_->typeName));
    if (auto* object = std::get_if<TRemotable*>(&item);
        object && *object && type_->itemClass && !(*object)->remotableClass().inheritsFrom(type_->itemClass))
        throw Exception(
            QStringLiteral("Array %1 holds %2, not %3")
                .arg(type_->typeName, type_->itemClass->className(), (*object)->remotableClass().className()));
    items_.push_back(std::move(item));
}

TRemotable* RemotableArray::objectAt(std::size_t i) const {
    // at() throws std::out_of_range for an index past the end. A non-object item yields nullptr,
    // as does an empty slot.
    const auto* object = std::get_if<TRemotable*>(&items_.at(i));
    return object ? *object : nullptr;
}

} // namespace korva::soap
