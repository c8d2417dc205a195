#pragma once

#include "type_info.h"
#include "value.h"

#include <vector>

namespace korva::soap {

// A dynamic array of a declared array type. An array of objects owns its
// items; a slot may be empty (nullptr). The destructor frees every item,
// clearing its slot before the free, so no slot ever names a freed object.
class RemotableArray {
public:
    explicit RemotableArray(const TypeInfo& type) : type_(&type) {}
    ~RemotableArray();
    RemotableArray(const RemotableArray&) = delete;
    RemotableArray& operator=(const RemotableArray&) = delete;

    const TypeInfo& type() const { return *type_; }
    std::size_t size() const { return items_.size(); }
    const Value& at(std::size_t i) const { return items_.at(i); }
    // Object items: the array takes ownership (nullptr leaves an empty slot).
    // The value must fit the item kind; throws otherwise.
    void append(Value item);
    TRemotable* objectAt(std::size_t i) const;

private:
    const TypeInfo* type_;
    std::vector<Value> items_;
};

// Whether a value fits the given kind (for an array: item kind and type).
bool valueFitsKind(const Value& value, ValueKind kind);

} // namespace korva::soap
