#pragma once

#include "platform/variant.h"

#include <cstdint>
#include <optional>

namespace korva::db {

// How the drivers bind a parameter: the value kinds grouped by what the
// database receives. Each driver switches over this list with no default, so
// a kind added here does not compile until every driver handles it.
enum class BindKind : std::uint8_t {
    Null,
    Integer, // the signed integers and the unsigned ones up to 32 bits
    UInt64,  // may not fit a signed 64-bit integer
    Float,   // single, double and currency
    Date,
    Text,
    Boolean,
};

// The bind kind of a value kind; none for a kind no database takes (Empty,
// objects, error codes, arrays and references).
constexpr std::optional<BindKind> bindKindOf(Variant::Kind kind) {
    using K = Variant::Kind;
    switch (kind) {
    case K::Null: return BindKind::Null;
    case K::SmallInt:
    case K::Integer:
    case K::ShortInt:
    case K::Byte:
    case K::Word:
    case K::LongWord:
    case K::Int64: return BindKind::Integer;
    case K::UInt64: return BindKind::UInt64;
    case K::Single:
    case K::Double:
    case K::Currency: return BindKind::Float;
    case K::Date: return BindKind::Date;
    case K::String:
    case K::UString:
    case K::OleStr: return BindKind::Text;
    case K::Boolean: return BindKind::Boolean;
    case K::Empty:
    case K::Dispatch:
    case K::Error:
    case K::Unknown:
    case K::Array:
    case K::ByRef: break;
    }
    return std::nullopt;
}

} // namespace korva::db
