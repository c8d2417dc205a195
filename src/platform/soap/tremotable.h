#pragma once

#include "remotable_class.h"
#include "value.h"

#include <vector>

namespace korva::soap {

// An instance of a remotable class: one value field per property, and for an
// optional property a `_Specified` flag, false until the property is written.
//
// Stored condition (whether the serializer writes a property): an optional
// property is stored once it has been assigned, whatever the value, also a
// default one; a property without the optional bit is always stored.
//
// Ownership: the object owns the objects, wrappers and arrays held in its
// fields. Writing an object-valued property replaces the reference and does
// not free the previous one (the caller keeps it). The destructor walks the
// fields in declaration order, clearing each field before freeing what it held.
class TRemotable {
public:
    explicit TRemotable(const RemotableClass& cls);
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    const RemotableClass& remotableClass() const { return *class_; }

    // By property name; an unknown name throws.
    const Value& get(const QString& name) const { return value(indexOf(name)); }
    void set(const QString& name, Value v) { setValue(indexOf(name), std::move(v)); }
    bool isStored(const QString& name) const { return stored(indexOf(name)); }
    // The `_Specified` field of an optional property (false for the others).
    bool isSpecified(const QString& name) const { return specified_.at(static_cast<std::size_t>(indexOf(name))); }

    // By property index, in sequence order.
    const Value& value(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    // Throws when the value does not fit the property's kind or class.
    void setValue(int index, Value v);
    bool stored(int index) const;

    // Typed reads for callers that know the property's kind.
    QString text(const QString& name) const { return std::get<QString>(get(name)); }
    std::int64_t integer(const QString& name) const { return std::get<std::int64_t>(get(name)); }
    TRemotable* object(const QString& name) const { return std::get<TRemotable*>(get(name)); }
    RemotableArray* array(const QString& name) const { return std::get<RemotableArray*>(get(name)); }

    // The unassigned value of a property: empty text, 0, false, first member, nullptr.
    static Value defaultValue(const PropertyInfo& property);

private:
    int indexOf(const QString& name) const;

    const RemotableClass* class_;
    std::vector<Value> fields_;
    std::vector<bool> specified_;
};

} // namespace korva::soap
