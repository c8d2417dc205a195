#pragma once

#include "platform/variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace korva::soap {

class TRemotable;
class TXSDecimal;
class TXSDateTime;
class RemotableArray;

// An enumeration value by ordinal; it travels by its member's name.
struct EnumValue {
    int ordinal = 0;
    bool operator==(const EnumValue&) const = default;
};

// An XML document held by interface reference (the schema of a dataset
// result): shared, released when the last holder lets go.
struct XmlDocument {
    QString xml;
};
using XmlDocumentRef = std::shared_ptr<XmlDocument>;

// The value of one field. Text kinds hold QString, every integer kind
// int64_t, objects and arrays a pointer (nullptr when unassigned) that the
// holding object owns.
using Value = std::variant<std::monostate, QString, std::int64_t, double, bool, EnumValue, TRemotable*, TXSDecimal*,
                           TXSDateTime*, RemotableArray*, XmlDocumentRef, korva::Variant>;

// Frees the object, wrapper or array a value holds, clearing the value before
// the free, and gives up a document reference; other values need no work.
void freeValue(Value& value);

} // namespace korva::soap
