#pragma once

#include "element_flags.h"
#include "value_kind.h"

#include <QString>
#include <QStringList>

namespace korva::soap {

class RemotableClass;

// A type registered by type information rather than as a class: a dynamic
// array, an enumeration or a text alias. Declared once and never changed.
struct TypeInfo {
    enum class Kind : std::uint8_t { Array, Enumeration, TextAlias };

    Kind kind = Kind::Array;
    QString typeName; // the declared name (may carry a suffix)
    QString xmlName;  // never changed
    QString ns;

    // Arrays: what an item holds and the item element's name ("int",
    // "string", or the item type's XML name).
    ValueKind itemKind = ValueKind::Object;
    const RemotableClass* itemClass = nullptr;
    const TypeInfo* itemEnum = nullptr;
    QString itemName;

    // Enumerations: member names, which are the XML values, in declaration order.
    QStringList members;

    bool isArrayOfObjects() const { return kind == Kind::Array && itemKind == ValueKind::Object; }
    // The member's ordinal, or -1.
    int memberIndex(const QString& name) const { return static_cast<int>(members.indexOf(name)); }
};

// One element of a remotable class, in the type's sequence order.
struct PropertyInfo {
    QString name;
    ValueKind kind = ValueKind::Text;
    ElementFlags flags = 0;
    const RemotableClass* objectClass = nullptr; // Object
    const TypeInfo* type = nullptr;              // Array or Enumeration

    bool isOptional() const { return (flags & efOptional) != 0; }
    bool isNillable() const { return (flags & efNillable) != 0; }
    bool isUnqualified() const { return (flags & efUnqualified) != 0; }
    bool isUnbounded() const { return (flags & efUnbounded) != 0; }
    // The item element's name of an array-valued property.
    QString arrayItemName() const;
};

} // namespace korva::soap
